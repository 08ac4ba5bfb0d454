# find_package(KvUtil): gives the target KvUtil::KvUtil and kvutil_add_version_block().

include(CMakeFindDependencyMacro)
find_dependency(Boost 1.74)
find_dependency(PkgConfig)
find_dependency(SQLite3)
find_dependency(TBB)
pkg_check_modules(Clipper REQUIRED QUIET IMPORTED_TARGET polyclipping)
pkg_check_modules(RapidJSON REQUIRED QUIET IMPORTED_TARGET RapidJSON)

include(${CMAKE_CURRENT_LIST_DIR}/KvUtilTargets.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/KvUtilVersionBlock.cmake)
