# Run by `cmake --install`: installs the headers that scripts/installed-headers names, each below the folder of its
# source root. The set is worked out at install time, so that it always follows what the sources export.
# Expects PIPEBASE_PYTHON, PIPEBASE_SOURCE_DIR and PIPEBASE_HEADER_DESTINATION (relative to the prefix).
execute_process(COMMAND "${PIPEBASE_PYTHON}" "${PIPEBASE_SOURCE_DIR}/scripts/installed-headers" "${PIPEBASE_SOURCE_DIR}"
                OUTPUT_VARIABLE headers OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" ";" headers "${headers}")
foreach(header IN LISTS headers)
    string(REGEX MATCH "^[^/]+/(.*)/[^/]+$" folder "${header}")  # its folder below platform/ or src/
    set(folder "${CMAKE_MATCH_1}")
    file(INSTALL "${PIPEBASE_SOURCE_DIR}/${header}"
         DESTINATION "${CMAKE_INSTALL_PREFIX}/${PIPEBASE_HEADER_DESTINATION}/${folder}")
endforeach()
