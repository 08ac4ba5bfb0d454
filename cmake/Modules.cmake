# kvutil_add_module(<name> SOURCES <file>... [MODULES <name>...] [LIBRARIES <target>...])
#
# Declares the module of the current folder as the object library kvutil_<name> and makes it part
# of the shared library. MODULES are the modules it stands on; LIBRARIES are outside dependencies.
function(kvutil_add_module name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;MODULES;LIBRARIES")
  list(TRANSFORM arg_MODULES PREPEND kvutil_)

  add_library(kvutil_${name} OBJECT ${arg_SOURCES})
  target_include_directories(kvutil_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(kvutil_${name} PUBLIC ${arg_MODULES} ${arg_LIBRARIES})

  target_link_libraries(KvUtil PRIVATE kvutil_${name})
  target_link_libraries(kvutil_internals INTERFACE kvutil_${name} $<TARGET_OBJECTS:kvutil_${name}>)
endfunction()
