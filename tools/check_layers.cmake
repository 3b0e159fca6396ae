# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a source file includes a header of a higher layer, or when Qt is included outside the
# Qt backend. Run by CTest: cmake -DSOURCE_DIR=<tree> -P check_layers.cmake
#
# Layers, lowest first: platform, the menu ids (plain constants that every layer reads), diag, the
# art core, board, engine and rules ("play"), the dialog procedures, app. music stands beside the
# art core: it sees only the floors below it. The backends platform/qt and platform/headless see
# platform and themselves.

cmake_minimum_required(VERSION 3.25)

# Sets ${out} to the layer of a path relative to the source tree ("" when it is not checked).
function(layer_of path out)
  if(path MATCHES "^platform/qt/")
    set(layer qt)
  elseif(path MATCHES "^platform/headless/")
    set(layer headless)
  elseif(path MATCHES "^platform/")
    set(layer platform)
  elseif(path MATCHES "^diag/")
    set(layer diag)
  elseif(path MATCHES "^music/")
    set(layer music)
  elseif(path MATCHES "^menu_ids/")
    set(layer ids)
  elseif(path MATCHES "^art/")
    set(layer artcore)
  elseif(path MATCHES "^dialogs/")
    set(layer dialogs)
  elseif(path MATCHES "^board/")
    set(layer board)
  elseif(path MATCHES "^(engine|rules)/")
    set(layer play)
  elseif(path MATCHES "^app/")
    set(layer app)
  else()
    set(layer "")
  endif()
  set(${out} ${layer} PARENT_SCOPE)
endfunction()

set(SEES_platform platform)
set(SEES_qt platform qt)
set(SEES_headless platform headless)
set(SEES_ids ids)
set(SEES_diag platform ids diag)
set(SEES_artcore platform ids diag artcore)
set(SEES_music platform ids diag music)
set(SEES_board platform ids diag artcore board)
set(SEES_play platform ids diag artcore board play)
set(SEES_dialogs platform ids diag artcore board play dialogs)
set(SEES_app platform ids diag artcore music board play dialogs app)

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
  ${SOURCE_DIR}/platform/*.h ${SOURCE_DIR}/platform/*.cpp
  ${SOURCE_DIR}/diag/*.h ${SOURCE_DIR}/diag/*.cpp
  ${SOURCE_DIR}/menu_ids/*.h
  ${SOURCE_DIR}/art/*.h ${SOURCE_DIR}/art/*.cpp
  ${SOURCE_DIR}/dialogs/*.h ${SOURCE_DIR}/dialogs/*.cpp
  ${SOURCE_DIR}/music/*.h ${SOURCE_DIR}/music/*.cpp
  ${SOURCE_DIR}/board/*.h ${SOURCE_DIR}/board/*.cpp
  ${SOURCE_DIR}/engine/*.h ${SOURCE_DIR}/engine/*.cpp
  ${SOURCE_DIR}/rules/*.h ${SOURCE_DIR}/rules/*.cpp
  ${SOURCE_DIR}/app/*.h ${SOURCE_DIR}/app/*.cpp)

set(faults 0)
foreach(file ${sources})
  layer_of(${file} from)
  file(STRINGS ${SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${includes})
    if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(header ${CMAKE_MATCH_1})
      layer_of(${header} to)
      if(to STREQUAL "" OR NOT to IN_LIST SEES_${from})
        message(SEND_ERROR "${file} (${from}) includes \"${header}\" (${to}), a higher or other layer")
        math(EXPR faults "${faults} + 1")
      endif()
    elseif(line MATCHES "#[ \t]*include[ \t]*<(Q[A-Za-z]*|qt[A-Za-z]*/)" AND NOT from STREQUAL "qt")
      message(SEND_ERROR "${file} includes Qt (${line}) outside platform/qt/")
      math(EXPR faults "${faults} + 1")
    endif()
  endforeach()
endforeach()

if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) break the layers")
endif()
list(LENGTH sources count)
message(STATUS "layers hold over ${count} files")
