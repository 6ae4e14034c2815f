# The program's modules: shared libraries loaded on first use
# (src/services/modules.h), so that the libraries they link cost nothing at
# start-up. Built into SUNWARDEN_MODULE_BUILD_DIR and installed to
# SUNWARDEN_MODULE_INSTALL_DIR; whatever links the library named by FOR has
# them built; LAYER is the module's layer rule (sunwarden_layer).
#   sunwarden_module(name FOR library LAYER rule... SOURCES file...)
function(sunwarden_module name)
  cmake_parse_arguments(M "" "FOR" "LAYER;SOURCES" ${ARGN})
  add_library(${name} MODULE ${M_SOURCES})
  set_target_properties(${name} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${SUNWARDEN_MODULE_BUILD_DIR})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE Qt6::Core sunwarden_warnings)
  install(TARGETS ${name} LIBRARY DESTINATION ${SUNWARDEN_MODULE_INSTALL_DIR})
  add_dependencies(${M_FOR} ${name})
  sunwarden_layer(${name} ${M_LAYER})
endfunction()
