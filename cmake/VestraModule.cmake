# vestra_module(name): a static library vestra_<name> from every source under
# src/<name>/. Folders without sources yet are skipped, so a subsystem starts
# to exist as soon as its first file is added.
function(vestra_module name)
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS
       "${CMAKE_SOURCE_DIR}/src/${name}/*.cpp"
       "${CMAKE_SOURCE_DIR}/src/${name}/*.h"
       "${CMAKE_SOURCE_DIR}/src/${name}/*.qrc")
  list(FILTER _src INCLUDE REGEX "\\.cpp$|\\.h$|\\.qrc$")
  set(_has_cpp FALSE)
  foreach(f IN LISTS _src)
    if(f MATCHES "\\.cpp$")
      set(_has_cpp TRUE)
    endif()
  endforeach()
  if(NOT _has_cpp)
    return()
  endif()
  add_library(vestra_${name} STATIC ${_src})
  target_include_directories(vestra_${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
  target_link_libraries(vestra_${name} PUBLIC
    Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Sql Qt6::PrintSupport Qt6::Network Qt6::Charts
    PkgConfig::XLSXWRITER)
  set(VESTRA_LIBS ${VESTRA_LIBS} vestra_${name} PARENT_SCOPE)
endfunction()
