# kvutil_add_version_block(<target> <key> <value> [<key> <value>]...)
#
# Gives an executable or a shared library a version block: lines of "Key=Value" in its ELF section
# ".kvutil.version". For example:
#
#   kvutil_add_version_block(host
#     CompanyName "Example Ltd." ProductName "Host" FileVersion 2.1.0.7 ProductVersion 2.1.0.0)
function(kvutil_add_version_block target)
  math(EXPR unpaired "(${ARGC} - 1) % 2")
  if(ARGC LESS 3 OR unpaired)
    message(FATAL_ERROR "kvutil_add_version_block takes a target and pairs of key and value")
  endif()

  set(lines "")
  math(EXPR last "${ARGC} - 1")
  foreach(key_index RANGE 1 ${last} 2)
    math(EXPR value_index "${key_index} + 1")
    string(APPEND lines "${ARGV${key_index}}=${ARGV${value_index}}\n")
  endforeach()

  set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}_VersionBlock.cpp)
  file(CONFIGURE OUTPUT ${source} @ONLY CONTENT [=[
[[gnu::used, gnu::retain, gnu::section(".kvutil.version")]]
static const char kVersionBlock[] = R"block(@lines@)block";
]=])
  target_sources(${target} PRIVATE ${source})
endfunction()
