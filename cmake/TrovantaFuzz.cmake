# trovanta_fuzz_target_libraries(<target>): what a fuzz target links, in the fuzz build and in the
# test build's replay of its inputs alike
function(trovanta_fuzz_target_libraries target)
  target_link_libraries(${target} PRIVATE core)
  foreach(_layer import genealogy)
    if(TARGET ${_layer})
      target_link_libraries(${target} PRIVATE ${_layer})
    endif()
  endforeach()
endfunction()
