# What `cmake --install` lays down: libraries, public headers, the CMake package and kvutil.pc.

include(CMakePackageConfigHelpers)
set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/KvUtil)

install(TARGETS KvUtil KvMeshKit EXPORT KvUtilTargets)
install(TARGETS kvmeshkit-tetgen DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY kvutil TYPE INCLUDE FILES_MATCHING PATTERN "*.h" PATTERN private EXCLUDE)
install(EXPORT KvUtilTargets NAMESPACE KvUtil:: DESTINATION ${package_dir})

write_basic_package_version_file(KvUtilConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES cmake/KvUtilConfig.cmake cmake/KvUtilVersionBlock.cmake
              ${PROJECT_BINARY_DIR}/KvUtilConfigVersion.cmake
        DESTINATION ${package_dir})

# The prefix is written relative to the file, so that the installed tree can be moved.
file(RELATIVE_PATH pkgconfig_to_prefix ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" pkgconfig_to_prefix ${pkgconfig_to_prefix})
configure_file(cmake/kvutil.pc.in kvutil.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/kvutil.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
