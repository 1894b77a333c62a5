# The layers are compiled in batches of units (one compiler run reads Qt's headers once for several
# units), which makes a first build several times cheaper. The tests link the same batches, so what
# is tested is what runs. A unit that opens a namespace to the file ("using namespace") or defines a
# macro is compiled on its own, as either would reach the units batched after it.
option(TROVANTA_UNITY "Compile each layer in batches of units" ON)

function(trovanta_batch_units target)
  if(NOT TROVANTA_UNITY)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  # a batch includes its units, and GCC takes a unit's own types in an included file for a header's
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  get_target_property(_sources ${target} SOURCES)
  foreach(_source ${_sources})
    if(_source MATCHES "\\.cpp$")
      file(STRINGS ${_source} _leaking REGEX "^(using namespace|#define) ")
      if(_leaking)
        set_source_files_properties(${_source} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endif()
  endforeach()
endfunction()

# One static library per layer, made of every source file in its folder (sub-folders included),
# so that adding a unit needs no edit here. A layer with no sources yet makes no target.
function(trovanta_layer_library name dir)
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  if(NOT _sources)
    return()
  endif()
  add_library(${name} STATIC ${_sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  trovanta_batch_units(${name})
endfunction()
