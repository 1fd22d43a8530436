# Include roots that keep the layers apart.
#
# Every header is included by its path from the top of the tree
# ("platform/raster/scaler.h"), but no target sees the whole tree. Each library
# gets a root of its own in the build folder that holds links to its own folders
# or files only, and passes that root on to whatever links it. A file can thus
# include a header only when its target links the library that owns the header:
# an include across the layers the wrong way (a Qt header in the TIFF codec, a
# shell header in the core) does not compile.
#
# tavik_include_root(TARGET PATH...): PATH is a folder or a file, relative to
# the top of the tree, that TARGET owns. The root is made afresh at every
# configure, so a folder or file the target no longer owns leaves no link behind
# (the links themselves are removed, never what they point to).
function(tavik_include_root target)
  set(root ${PROJECT_BINARY_DIR}/include-roots/${target})
  file(REMOVE_RECURSE ${root})
  foreach(path IN LISTS ARGN)
    get_filename_component(parent ${root}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${path} ${root}/${path} SYMBOLIC)
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL INTERFACE_LIBRARY)
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
