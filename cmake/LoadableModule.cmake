# Modules a program loads when first needed (platform/modules/module_loader.h).
#
# tavik_add_module(TARGET SOURCE FOLDER LIBRARY...): the module TARGET.so built
# from SOURCE, whose one entry point is its only visible symbol, with its own
# copy of each static LIBRARY (their symbols kept out of its dynamic table), and
# written to FOLDER of the build tree, beside the program that loads it.
function(tavik_add_module target source folder)
  add_library(${target} MODULE ${source})
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/${folder})
  target_link_libraries(${target} PRIVATE ${ARGN} tavik_warnings)
  target_link_options(${target} PRIVATE -Wl,--exclude-libs,ALL)
endfunction()
