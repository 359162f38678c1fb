# The layers of src/, from the bottom up: each names its folder and the layers
# it builds on. This list is the one place that says what builds on what:
# korvessa_add_layer() links a layer's library to exactly the layers it
# builds on, and CheckLayers.cmake (the check_layers step of every build)
# fails on an include from a layer that is not listed there, and on a listed
# layer that is never included. What each folder holds is described in
# docs/architecture.md.
#
#   layer          folder                        builds on
set(KORVESSA_LAYERS
  "extended       core/extended"
  "common         core/common                    extended"
  "distribution   core/distribution              extended"
  "input          core/input                     common"
  "layout         core/layout                    common"
  "analysis       core/analysis                  distribution input common extended"
  "report         core/report                    analysis common extended"
  "chart          core/chart                     analysis common extended"
  "worksheet      core/worksheet                 chart report input analysis common"
  "core_batch     core/batch                     worksheet report input analysis distribution
                                                common"
  "win32          win32                          "
  "batch          batch                          core_batch distribution common win32"
  "web_batch      web/batch                      core_batch layout common"
  "qt_platform    desktop-qt/platform            layout common"
  "qt_chart       desktop-qt/ProfileChart        qt_platform layout chart common"
  "qt_results     desktop-qt/TemplateResults     qt_chart qt_platform layout worksheet chart report
                                                analysis common"
  "qt_worksheet   desktop-qt/TemplateForm        qt_results qt_platform layout worksheet input
                                                analysis common"
  "qt_app         desktop-qt/app                 qt_worksheet qt_results qt_platform common"
  "win_platform   desktop-win32/platform         win32 layout common"
  "win_chart      desktop-win32/ProfileChart     win_platform layout chart common"
  "win_results    desktop-win32/TemplateResults  win_chart win_platform layout worksheet chart
                                                report analysis common"
  "win_worksheet  desktop-win32/TemplateForm     win_results win_platform layout worksheet input
                                                analysis common"
  "win_app        desktop-win32/app              win_worksheet win_results win_platform common"
  "web            web                            worksheet chart report layout input analysis common")

# Layers built for Windows only: a layer that builds on one of them links it
# in Windows builds (its own Windows files include it) and not elsewhere.
set(KORVESSA_WINDOWS_ONLY_LAYERS win32)

# Sets <prefix>_NAMES to the layers in order, and for each layer L
# <prefix>_L_DIR and <prefix>_L_USES.
macro(korvessa_read_layers prefix)
  set(${prefix}_NAMES)
  foreach(_entry IN LISTS KORVESSA_LAYERS)
    separate_arguments(_parts UNIX_COMMAND "${_entry}")
    list(POP_FRONT _parts _name _dir)
    list(APPEND ${prefix}_NAMES ${_name})
    set(${prefix}_${_name}_DIR ${_dir})
    set(${prefix}_${_name}_USES ${_parts})
  endforeach()
endmacro()

# korvessa_add_layer(<layer> <sources>... [LIBRARIES <libraries>...] [QT]
#                    [EXECUTABLE <name>])
# The static library korvessa_<layer> (an interface library when the layer
# is headers only; for a program's start-up, the executable <name>), linked
# to the layers it builds on and to the outside libraries named. QT turns on
# Qt's meta-object compiler.
function(korvessa_add_layer layer)
  cmake_parse_arguments(PARSE_ARGV 1 arg "QT" "EXECUTABLE" "LIBRARIES")
  korvessa_read_layers(_layers)
  if(NOT layer IN_LIST _layers_NAMES)
    message(FATAL_ERROR "${layer} is not in the list of layers (cmake/Layers.cmake)")
  endif()
  set(_sources ${arg_UNPARSED_ARGUMENTS})
  list(FILTER _sources INCLUDE REGEX "\\.cpp$")
  set(_scope PUBLIC)
  if(arg_EXECUTABLE)
    set(_target ${arg_EXECUTABLE})
    add_executable(${_target} ${arg_UNPARSED_ARGUMENTS})
  elseif(_sources)
    set(_target korvessa_${layer})
    add_library(${_target} STATIC ${arg_UNPARSED_ARGUMENTS})
    target_include_directories(${_target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  else()
    set(_target korvessa_${layer})
    set(_scope INTERFACE)
    add_library(${_target} INTERFACE ${arg_UNPARSED_ARGUMENTS})
    target_include_directories(${_target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
  endif()
  foreach(_used IN LISTS _layers_${layer}_USES)
    if(_used IN_LIST KORVESSA_WINDOWS_ONLY_LAYERS AND NOT WIN32)
      continue()
    endif()
    target_link_libraries(${_target} ${_scope} korvessa_${_used})
  endforeach()
  target_link_libraries(${_target} ${_scope} ${arg_LIBRARIES})
  if(arg_QT)
    set_target_properties(${_target} PROPERTIES AUTOMOC ON)
  endif()
endfunction()
