# The object list's end-to-end run: the full edition over a generated catalogue, switched between
# the tiles and the list; screenshots of both stay in the build folder.
if(TARGET trovanta)
  add_executable(e2e_make_catalogue ${CMAKE_CURRENT_SOURCE_DIR}/e2e/make_catalogue.cpp
                                    ${CMAKE_SOURCE_DIR}/bench/support/CatalogueGenerator.cpp)
  target_include_directories(e2e_make_catalogue PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/bench)
  target_link_libraries(e2e_make_catalogue PRIVATE core Qt6::Gui)
  trovanta_e2e_test(e2e.Trovanta.ListAndTiles list-and-tiles.sh
    $<TARGET_FILE_DIR:trovanta> $<TARGET_FILE:e2e_make_catalogue> ${CMAKE_BINARY_DIR})
  # The desktop run: 100,000 objects, the keyboard alone, Alt+F4 and Return saving the change.
  trovanta_e2e_test(e2e.Trovanta.Desktop desktop.sh
    $<TARGET_FILE_DIR:trovanta> $<TARGET_FILE:e2e_make_catalogue> ${CMAKE_BINARY_DIR})
endif()

# The detail report of a catalogue as PDF, RTF and DOC, and its print preview (--preview).
if(TARGET reports)
  add_executable(render_report ${CMAKE_CURRENT_SOURCE_DIR}/e2e/render_report.cpp)
  target_include_directories(render_report PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(render_report PRIVATE reports platform_widgets)
endif()

# A save that cannot be written, under a file-size limit and on a full tmpfs (as root): the
# message, the program still running and the old catalogue intact; screenshots stay in the build
# folder.
if(TARGET trovanta)
  trovanta_e2e_test(e2e.Trovanta.FailedSave failed-save.sh
    $<TARGET_FILE_DIR:trovanta> $<TARGET_FILE:e2e_make_catalogue> ${CMAKE_BINARY_DIR})
endif()

# One program per data folder on a full disk (a small tmpfs, a file-system image or a namespace of
# its own): the start says the disk is full, a second program started once there is room keeps
# the first one's save out, and neither program's change is lost; screenshots stay in the build
# folder.
if(TARGET trovanta)
  trovanta_e2e_test(e2e.Trovanta.FullDiskLock full-disk-lock.sh)
endif()

# A save from the record window over a catalogue written elsewhere: the name changed by the
# keyboard, every other value in the saved "baza.xml" as it was stored; the screenshot stays in the
# build folder.
if(TARGET trovanta)
  trovanta_e2e_test(e2e.Trovanta.RecordChanges record-changes.sh)
endif()
