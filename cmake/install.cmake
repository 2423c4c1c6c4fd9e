# `cmake --install` gives the host's libraries, the module, the console, the headers that a sibling module compiles
# against, and a CMake package, `find_package(PipeBase)`, with the targets PipeBase::cadplatform,
# PipeBase::vyx_kernal, PipeBase::vyx_PipeBase, PipeBase::vyx_HvacAcCmd and PipeBase::vyx_public.
include(CMakePackageConfigHelpers)

set(PIPEBASE_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/PipeBase)
set(PIPEBASE_MODULES vyx_kernal vyx_PipeBase vyx_HvacAcCmd vyx_public)

# The host loads its modules from beside its own library, so everything lives in one folder and finds the rest there.
set_target_properties(cadplatform cadconsole ${PIPEBASE_MODULES} PROPERTIES INSTALL_RPATH "$ORIGIN")
set_target_properties(cadhost PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")

install(TARGETS cadplatform ${PIPEBASE_MODULES} EXPORT PipeBaseTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        INCLUDES DESTINATION ${PIPEBASE_INCLUDE_DIR})
install(TARGETS cadconsole LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(TARGETS cadhost RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The headers that declare what the package exports and those that they include, no others, keeping their folders so
# that a sibling writes the same includes as the module does (scripts/installed-headers names them; the test
# installed_headers checks an installation of them).
install(CODE "set(PIPEBASE_PYTHON \"${Python3_EXECUTABLE}\")
              set(PIPEBASE_SOURCE_DIR \"${PROJECT_SOURCE_DIR}\")
              set(PIPEBASE_HEADER_DESTINATION \"${PIPEBASE_INCLUDE_DIR}\")"
        COMPONENT headers)
install(SCRIPT cmake/install_headers.cmake COMPONENT headers)

install(EXPORT PipeBaseTargets NAMESPACE PipeBase:: DESTINATION ${PIPEBASE_PACKAGE_DIR})
configure_package_config_file(cmake/PipeBaseConfig.cmake.in ${PROJECT_BINARY_DIR}/PipeBaseConfig.cmake
                              INSTALL_DESTINATION ${PIPEBASE_PACKAGE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/PipeBaseConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/PipeBaseConfig.cmake ${PROJECT_BINARY_DIR}/PipeBaseConfigVersion.cmake
        DESTINATION ${PIPEBASE_PACKAGE_DIR})
