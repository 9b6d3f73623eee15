# The layers of src/ and their libraries.
#
# Every folder of src/ gives an engine library vestra_<folder> (the files not
# under a ui/ or report/ subfolder: Qt Core, Qt Sql, Qt Network) and, when it
# has windows, a library vestra_<folder>_ui (the files under ui/ and report/:
# Widgets, PrintSupport, Charts). Each library links explicitly only what lies
# below it, so a call upward or a cycle is an undefined symbol at link time.
#
# The link lines cannot catch a header included from the wrong place (all
# libraries share the include root src/), so every library also gets a check,
# run before it is compiled, that fails the build naming the file and the
# include: an engine file that includes a Qt widget/gui header or a ui/
# header, any file that includes a header of a higher layer or of another
# folder of the same layer.

set(VESTRA_LAYER_platform 0)
set(VESTRA_LAYER_core 1)
set(VESTRA_LAYER_services 2)
set(VESTRA_LAYER_app 4)
# Subsystem folders: one layer, none may include another.
set(VESTRA_SUBSYSTEMS personalisation situation movements mandates clients prices
    agenda visits pensions tables)
foreach(_s IN LISTS VESTRA_SUBSYSTEMS)
  set(VESTRA_LAYER_${_s} 3)
endforeach()

# Headers an engine file may not include: everything Qt Gui, Widgets,
# PrintSupport and Charts install (<QWidget>, <QtWidgets/QWidget>, <QPainter>...).
set(_forbidden "")
foreach(_mod Gui Widgets PrintSupport Charts OpenGLWidgets)
  get_target_property(_dirs Qt6::${_mod} INTERFACE_INCLUDE_DIRECTORIES)
  foreach(_d IN LISTS _dirs)
    get_filename_component(_leaf "${_d}" NAME)
    if(_leaf MATCHES "^Qt${_mod}$" AND IS_DIRECTORY "${_d}")
      file(GLOB _hdrs RELATIVE "${_d}" "${_d}/Q*")
      list(FILTER _hdrs EXCLUDE REGEX "\\.h$")
      list(APPEND _forbidden ${_hdrs})
    endif()
  endforeach()
  list(APPEND _forbidden "Qt${_mod}")
endforeach()
list(REMOVE_DUPLICATES _forbidden)
set(VESTRA_FORBIDDEN_ENGINE_HEADERS_FILE "${CMAKE_BINARY_DIR}/layering/engine-forbidden-headers.txt")
string(REPLACE ";" "\n" _forbidden_text "${_forbidden}")
file(WRITE "${VESTRA_FORBIDDEN_ENGINE_HEADERS_FILE}.tmp" "${_forbidden_text}\n")
file(COPY_FILE "${VESTRA_FORBIDDEN_ENGINE_HEADERS_FILE}.tmp" "${VESTRA_FORBIDDEN_ENGINE_HEADERS_FILE}" ONLY_IF_DIFFERENT)

# The libraries defined so far, lowest layer first.
set(VESTRA_ENGINE_LIBS "" CACHE INTERNAL "")
set(VESTRA_UI_LIBS "" CACHE INTERNAL "")

# Libraries of the layers strictly below `layer`.
function(_vestra_below layer out_engine out_ui)
  set(_e "")
  set(_u "")
  foreach(l IN LISTS VESTRA_ENGINE_LIBS)
    string(REGEX REPLACE "^vestra_" "" _f "${l}")
    if(VESTRA_LAYER_${_f} LESS layer)
      list(APPEND _e ${l})
    endif()
  endforeach()
  foreach(l IN LISTS VESTRA_UI_LIBS)
    string(REGEX REPLACE "^vestra_(.*)_ui$" "\\1" _f "${l}")
    if(VESTRA_LAYER_${_f} LESS layer)
      list(APPEND _u ${l})
    endif()
  endforeach()
  set(${out_engine} ${_e} PARENT_SCOPE)
  set(${out_ui} ${_u} PARENT_SCOPE)
endfunction()

# vestra_layer_check(target folder kind sources...): fails the build of
# target when one of the sources breaks the layering (kind: engine or ui).
function(vestra_layer_check target folder kind)
  set(_files "")
  foreach(f IN LISTS ARGN)
    if(f MATCHES "\\.(cpp|h)$")
      list(APPEND _files "${f}")
    endif()
  endforeach()
  set(_layers "")
  foreach(m IN LISTS VESTRA_MODULES VESTRA_SUBSYSTEMS ITEMS app)
    list(APPEND _layers "${m}=${VESTRA_LAYER_${m}}")
  endforeach()
  list(REMOVE_DUPLICATES _layers)
  set(_list "${CMAKE_BINARY_DIR}/layering/${target}.files")
  string(REPLACE ";" "\n" _text "${_files}")
  file(WRITE "${_list}.tmp" "${_text}\n")
  file(COPY_FILE "${_list}.tmp" "${_list}" ONLY_IF_DIFFERENT)
  set(_stamp "${CMAKE_BINARY_DIR}/layering/${target}.ok")
  add_custom_command(OUTPUT "${_stamp}"
    COMMAND "${CMAKE_COMMAND}"
            "-DFOLDER=${folder}" "-DKIND=${kind}" "-DTARGET=${target}"
            "-DLAYERS=${_layers}" "-DFILES=${_list}" "-DSRC=${CMAKE_SOURCE_DIR}"
            "-DFORBIDDEN=${VESTRA_FORBIDDEN_ENGINE_HEADERS_FILE}" "-DSTAMP=${_stamp}"
            -P "${CMAKE_SOURCE_DIR}/cmake/CheckLayering.cmake"
    DEPENDS ${_files} "${_list}" "${CMAKE_SOURCE_DIR}/cmake/CheckLayering.cmake"
            "${VESTRA_FORBIDDEN_ENGINE_HEADERS_FILE}"
    COMMENT "Layering check of ${target}"
    VERBATIM)
  add_custom_target(${target}_layering DEPENDS "${_stamp}")
  add_dependencies(${target} ${target}_layering)
endfunction()

# vestra_module(name): vestra_<name> and vestra_<name>_ui from src/<name>/.
# A part without .cpp files is skipped, so a library starts to exist with
# its first source file.
function(vestra_module name)
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS
       "${CMAKE_SOURCE_DIR}/src/${name}/*.cpp"
       "${CMAKE_SOURCE_DIR}/src/${name}/*.h"
       "${CMAKE_SOURCE_DIR}/src/${name}/*.qrc")
  set(_engine "")
  set(_ui "")
  foreach(f IN LISTS _src)
    file(RELATIVE_PATH _rel "${CMAKE_SOURCE_DIR}/src/${name}" "${f}")
    if(_rel MATCHES "(^|/)(ui|report)/")
      list(APPEND _ui "${f}")
    else()
      list(APPEND _engine "${f}")
    endif()
  endforeach()
  set(_layer ${VESTRA_LAYER_${name}})
  if("${_layer}" STREQUAL "")
    message(FATAL_ERROR "src/${name}: no layer assigned in cmake/VestraModule.cmake")
  endif()
  _vestra_below(${_layer} _below_engine _below_ui)

  if(_engine MATCHES "\\.cpp")
    add_library(vestra_${name} STATIC ${_engine})
    target_include_directories(vestra_${name} PUBLIC "${CMAKE_SOURCE_DIR}/src" "${VESTRA_GENERATED_DIR}")
    target_link_libraries(vestra_${name} PUBLIC ${_below_engine} Qt6::Core Qt6::Sql Qt6::Network)
    vestra_layer_check(vestra_${name} ${name} engine ${_engine})
    vestra_precompiled(vestra_${name} engine)
    vestra_a_lotti(vestra_${name})
    set(VESTRA_ENGINE_LIBS ${VESTRA_ENGINE_LIBS} vestra_${name} CACHE INTERNAL "")
  endif()

  if(_ui MATCHES "\\.cpp")
    add_library(vestra_${name}_ui STATIC ${_ui})
    target_include_directories(vestra_${name}_ui PUBLIC "${CMAKE_SOURCE_DIR}/src" "${VESTRA_GENERATED_DIR}")
    if(TARGET vestra_${name})
      target_link_libraries(vestra_${name}_ui PUBLIC vestra_${name})
    endif()
    target_link_libraries(vestra_${name}_ui PUBLIC ${_below_ui} ${_below_engine}
      Qt6::Core Qt6::Sql Qt6::Gui Qt6::Widgets Qt6::PrintSupport Qt6::Charts)
    vestra_layer_check(vestra_${name}_ui ${name} ui ${_ui})
    vestra_precompiled(vestra_${name}_ui ui)
    vestra_a_lotti(vestra_${name}_ui)
    set(VESTRA_UI_LIBS ${VESTRA_UI_LIBS} vestra_${name}_ui CACHE INTERNAL "")
  endif()
endfunction()
