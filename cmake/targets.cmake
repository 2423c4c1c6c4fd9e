# Adds every source below the given folders to a target.
function(target_source_folders target)
    foreach(folder IN LISTS ARGN)
        file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
        target_sources(${target} PRIVATE ${sources})
    endforeach()
    set_target_properties(${target} PROPERTIES LINKER_LANGUAGE CXX)
endfunction()

# A shared library that the host loads as NAME.arx.
function(add_arx_module name)
    add_library(${name} SHARED)
    set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".arx")
endfunction()
