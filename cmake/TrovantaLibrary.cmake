# One static library per layer, made of every source file in its folder (sub-folders included),
# so that adding a unit needs no edit here. A layer with no sources yet makes no target.
function(trovanta_layer_library name dir)
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  if(NOT _sources)
    return()
  endif()
  add_library(${name} STATIC ${_sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
endfunction()
