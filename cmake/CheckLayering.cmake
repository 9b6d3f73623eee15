# Run with cmake -P by the layering check of one library (see
# VestraModule.cmake). Inputs:
#   FOLDER     the src/ folder the library is made of
#   KIND       engine or ui
#   TARGET     the library's name, for the messages
#   LAYERS     folder=layer pairs of every src/ folder
#   FILES      a file listing the library's sources, one a line
#   SRC        the source root
#   FORBIDDEN  a file listing the Qt headers an engine file may not include
#   STAMP      written when every file passes
foreach(v FOLDER KIND TARGET LAYERS FILES SRC FORBIDDEN STAMP)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "CheckLayering.cmake: ${v} not given")
  endif()
endforeach()

foreach(pair IN LISTS LAYERS)
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 _f)
  list(GET pair 1 _l)
  set(_layer_${_f} ${_l})
endforeach()
set(_own ${_layer_${FOLDER}})

file(STRINGS "${FORBIDDEN}" _forbidden)
file(STRINGS "${FILES}" _files)

# The session (sessione()) belongs to the windows: an engine takes what it
# needs in its request and hands back what the window applies. Only these
# engine files may still use it: the session itself and its start-up, the
# formats of the display currency, the readers of the current client record.
set(_sessione_ammessi src/core/Sessione.h src/core/Globals.cpp src/core/Formati.cpp src/core/db/Clienti.cpp)

set(_errors "")
foreach(f IN LISTS _files)
  if(f STREQUAL "")
    continue()
  endif()
  file(RELATIVE_PATH _rel "${SRC}" "${f}")
  if(KIND STREQUAL "engine" AND NOT _rel MATCHES "^src/core/startup/")
    list(FIND _sessione_ammessi "${_rel}" _ammesso)
    if(_ammesso EQUAL -1)
      file(STRINGS "${f}" _usi REGEX "sessione\\(\\)")
      foreach(u IN LISTS _usi)
        if(NOT u MATCHES "^[ \t]*//" AND u MATCHES "(^|[^A-Za-z0-9_])sessione\\(\\)")
          string(STRIP "${u}" u)
          string(REPLACE ";" "" u "${u}")
          list(APPEND _errors "${_rel}: uses the session (${u}): an engine (${TARGET}) takes it in its request, the window (a ui/ folder) reads and writes the session")
          break()
        endif()
      endforeach()
    endif()
  endif()
  file(STRINGS "${f}" _lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS _lines)
    if(NOT line MATCHES "#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
      continue()
    endif()
    set(_delim "${CMAKE_MATCH_1}")
    set(_inc "${CMAKE_MATCH_2}")
    string(REPLACE "\\" "/" _inc "${_inc}")

    # A Qt widget/gui header in an engine: <QWidget>, <QtWidgets/QWidget>, <QtGui>.
    if(KIND STREQUAL "engine" AND _delim STREQUAL "<")
      string(REGEX REPLACE "/.*" "" _top "${_inc}")
      get_filename_component(_leaf "${_inc}" NAME)
      if(_top MATCHES "^Qt(Gui|Widgets|PrintSupport|Charts|OpenGLWidgets)$")
        list(APPEND _errors "${_rel}: includes <${_inc}>: an engine library (${TARGET}) uses no Qt Gui/Widgets/PrintSupport/Charts header (move the code to a ui/ folder)")
      elseif(NOT _inc MATCHES "/")
        list(FIND _forbidden "${_leaf}" _at)
        if(NOT _at EQUAL -1)
          list(APPEND _errors "${_rel}: includes <${_inc}>: an engine library (${TARGET}) uses no Qt Gui/Widgets/PrintSupport/Charts header (move the code to a ui/ folder)")
        endif()
      endif()
    endif()

    # A header of our own source tree: "<folder>/...".
    if(_inc MATCHES "^([A-Za-z0-9_]+)/(.*)$")
      set(_to "${CMAKE_MATCH_1}")
      set(_rest "${CMAKE_MATCH_2}")
      if(NOT DEFINED _layer_${_to})
        continue()
      endif()
      set(_to_layer ${_layer_${_to}})
      if(_to_layer GREATER _own)
        list(APPEND _errors "${_rel}: includes \"${_inc}\": ${_to} is a higher layer than ${FOLDER} (call it through a registered hook instead)")
      elseif(_to_layer EQUAL _own AND NOT _to STREQUAL FOLDER)
        list(APPEND _errors "${_rel}: includes \"${_inc}\": ${_to} and ${FOLDER} are separate folders of one layer (open its windows through a registered opener)")
      elseif(KIND STREQUAL "engine" AND ("/${_rest}" MATCHES "/ui/" OR (_to STREQUAL "platform" AND _rest MATCHES "^report/")))
        list(APPEND _errors "${_rel}: includes \"${_inc}\": an engine file (${TARGET}) may not include a ui/ or report/ header")
      endif()
    endif()
  endforeach()
endforeach()

if(_errors)
  file(REMOVE "${STAMP}")
  list(LENGTH _errors _n)
  string(REPLACE ";" "\n  " _text "${_errors}")
  message(FATAL_ERROR "Layering violation in ${TARGET} (${_n}):\n  ${_text}\n")
endif()
file(TOUCH "${STAMP}")
