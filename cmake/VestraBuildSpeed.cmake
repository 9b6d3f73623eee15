# What the build spends its time on, and how it is kept short.
#
# A cold build (CI: two cores, an empty compile cache) used to spend most of
# its time parsing the same Qt and GoogleTest headers in every file, writing
# and then linking full debug information into some eighty executables. So:
# - line-level debug information (-g1): backtraces and profiles keep file,
#   function and line; locals are not described (a Debug build has them);
# - mold, Debian's fast linker, when installed (scripts/install-deps does);
# - precompiled headers: one set per kind of target, compiled once and reused
#   by every target of that kind (vestra_precompiled below).

if(NOT VESTRA_SANITIZE)
  set(CMAKE_C_FLAGS_RELWITHDEBINFO "-O2 -g1 -DNDEBUG")
  set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O2 -g1 -DNDEBUG")
endif()

find_program(VESTRA_MOLD mold)
if(VESTRA_MOLD)
  add_link_options(-fuse-ld=mold)
endif()

# ccache reuses objects built with a precompiled header only when told the
# header's macros and time stamps do not matter to it; in depend mode a miss
# costs no extra preprocessor run (the compiler's own dependency list is used).
if(CCACHE_PROGRAM)
  set(_launcher "${CMAKE_COMMAND}" -E env "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime" CCACHE_DEPEND=1 "${CCACHE_PROGRAM}")
  set(CMAKE_CXX_COMPILER_LAUNCHER ${_launcher})
  set(CMAKE_C_COMPILER_LAUNCHER ${_launcher})
endif()

option(VESTRA_PCH "Precompile the headers most files include" ON)
option(VESTRA_UNITY "Compile the files of a library or test folder in batches (one translation unit per batch)" ON)

set(VESTRA_PCH_ENGINE
  <algorithm> <array> <cmath> <functional> <memory> <optional> <vector>
  <QString> <QStringList> <QVector> <QList> <QHash> <QMap> <QSet> <QVariant>
  <QDate> <QDateTime> <QFile> <QDir> <QFileInfo> <QCoreApplication> <QTimer>
  <QSqlQuery> <QSqlError> <QSqlRecord>)
set(VESTRA_PCH_UI ${VESTRA_PCH_ENGINE}
  <QApplication> <QWidget> <QDialog> <QFrame> <QLabel> <QLineEdit> <QPushButton>
  <QComboBox> <QCheckBox> <QRadioButton> <QGroupBox> <QListWidget> <QTableView>
  <QHeaderView> <QAbstractTableModel> <QAction> <QMenu> <QKeyEvent> <QMouseEvent>
  <QVBoxLayout> <QHBoxLayout> <QGridLayout> <QPointer>)
set(VESTRA_PCH_TEST ${VESTRA_PCH_UI} <QTest> <QTemporaryDir> <gtest/gtest.h> <gmock/gmock.h>)
set(VESTRA_PCH_BENCH ${VESTRA_PCH_UI} <QTemporaryDir> <benchmark/benchmark.h>)

# AUTOMOC gives every target a scan and a compile of its moc file, loading
# the precompiled headers, even when there is nothing to moc; most libraries,
# test folders and benchmarks have no meta-object, and on two cores those
# empty compiles cost minutes. It is turned off where no source of the target,
# nor the header beside it (the files AUTOMOC reads), declares one or
# includes a .moc. Every target passes through vestra_precompiled, which
# calls this.
function(vestra_moc_dove_serve target)
  get_target_property(_sorgenti ${target} SOURCES)
  get_target_property(_cartella ${target} SOURCE_DIR)
  foreach(_s IN LISTS _sorgenti)
    if(NOT IS_ABSOLUTE "${_s}")
      set(_s "${_cartella}/${_s}")
    endif()
    get_filename_component(_dir "${_s}" DIRECTORY)
    get_filename_component(_base "${_s}" NAME_WE)
    foreach(_f "${_s}" "${_dir}/${_base}.h")
      if(EXISTS "${_f}")
        file(STRINGS "${_f}" _meta REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE|\\.moc\"")
        if(_meta)
          return()
        endif()
      endif()
    endforeach()
  endforeach()
  set_target_properties(${target} PROPERTIES AUTOMOC OFF)
endfunction()

# vestra_precompiled(target kind): kind is engine, ui, test or bench. The first
# target of a kind compiles the headers; the others reuse its result (the
# targets of one kind share their compile options, which the compiler checks).
function(vestra_precompiled target kind)
  vestra_moc_dove_serve(${target})
  if(NOT VESTRA_PCH)
    return()
  endif()
  string(TOUPPER "${kind}" _k)
  get_property(_donor GLOBAL PROPERTY VESTRA_PCH_DONOR_${_k})
  if(_donor)
    target_precompile_headers(${target} REUSE_FROM ${_donor})
  else()
    target_precompile_headers(${target} PRIVATE ${VESTRA_PCH_${_k}})
    set_property(GLOBAL PROPERTY VESTRA_PCH_DONOR_${_k} ${target})
  endif()
endfunction()

# vestra_a_lotti(target): the target's files compiled eight at a time, as one
# translation unit each batch. A file alone spends much of its compile loading
# the precompiled headers (about half of a library file, three quarters of a
# test file), so a batch costs little more than its largest file. Across a
# batch the files share one unit: a name a file keeps to itself (anonymous
# namespace) must not be defined twice in a batch, and a local may shadow
# another file's name (only locals shadowing locals are told).
include("${CMAKE_CURRENT_LIST_DIR}/VestraDaSoli.cmake")
function(vestra_a_lotti target)
  if(NOT VESTRA_UNITY)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  target_compile_options(${target} PRIVATE -Wno-subobject-linkage -Wno-shadow -Wshadow=local)
  get_target_property(_sorgenti ${target} SOURCES)
  foreach(_s IN LISTS _sorgenti)
    file(RELATIVE_PATH _rel "${CMAKE_SOURCE_DIR}" "${_s}")
    if(_rel IN_LIST VESTRA_DA_SOLI)
      set_source_files_properties("${_s}" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()
