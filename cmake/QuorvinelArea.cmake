# One static library per area of app/, every one made by quorvinel_area().
# Every area shares one precompiled header of Qt and standard headers, which
# keeps cold CI builds short. It holds the Gui, Network, Qml, Quick and QCoro
# headers most sources reach through the app's own: parsing them per unity
# batch was a sixth of the build.
set(QUORVINEL_PCH_HEADERS
  <QObject>
  <QString>
  <QStringList>
  <QByteArray>
  <QVariant>
  <QList>
  <QHash>
  <QPointer>
  <QTimer>
  <QDateTime>
  <QUrl>
  <nlohmann/json.hpp>
  <coroutine>
  <functional>
  <memory>
  <optional>
  <string>
  <vector>
  <QVariantList>
  <QVariantMap>
  <QFuture>
  <QRandomGenerator>
  <QColor>
  <QFont>
  <QFontMetricsF>
  <QImage>
  <QPainter>
  <QNetworkAccessManager>
  <QNetworkReply>
  <QJSEngine>
  <QQmlEngine>
  <QQuickItem>
  <QQuickPaintedItem>
  <QQuickWindow>
  <QCoro/QCoroTask>
)

# The header is built once, in its own small target, and reused by every other
# target: building it per target costs more than the sources themselves.
add_library(quorvinel_pch OBJECT ${CMAKE_CURRENT_LIST_DIR}/pch_anchor.cpp)
target_link_libraries(quorvinel_pch PUBLIC Qt6::Core Qt6::Gui Qt6::Network Qt6::Qml Qt6::Quick QCoro6::Core nlohmann_json::nlohmann_json)
target_precompile_headers(quorvinel_pch PRIVATE ${QUORVINEL_PCH_HEADERS})
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # Without the headers' times in it the header is the same on every rebuild,
  # so the compiler cache can answer for the sources that use it. (It still
  # holds the build folder's path: a clone in another folder misses.)
  target_compile_options(quorvinel_pch PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
endif()

# Unity builds: a target's sources compile in batches, one translation unit
# per batch, so the Qt, JSON and coroutine templates every source instantiates
# are compiled and optimised once per batch instead of once per file. Helpers
# local to a source file therefore need names of their own within the target.
# Sixty-four sources a batch: the messages core's two batches of sixteen
# compiled as one took 16.2 s of processor against 18.1 to 19.6 s apart (and
# two of eight as one a fifth less than apart, earlier); the twenty areas of
# more than 32 sources took 207 s in batches of 64 against 218 s in batches
# of 32. A two-core build has no cores idle for smaller ones.
option(QUORVINEL_QML_BYTECODE_ONLY "Compile the views to byte code only, without their generated C++" OFF)
option(QUORVINEL_UNITY "Compile each target's sources in unity batches" ON)
set(QUORVINEL_UNITY_BATCH 64)

# Test programs compile their own code without optimisation: it runs once per
# case, and optimising it cost more than the whole app. The code under test
# keeps the app's flags, since it comes from the area libraries. Test targets
# share a header of their own, with GoogleTest in it, built with these flags.
set(QUORVINEL_TEST_COMPILE_OPTIONS -O0)

function(quorvinel_pch target)
  get_target_property(dir ${target} SOURCE_DIR)
  if(TARGET quorvinel_pch_tests AND dir MATCHES "^${PROJECT_SOURCE_DIR}/tests(/|$)")
    target_compile_options(${target} PRIVATE ${QUORVINEL_TEST_COMPILE_OPTIONS})
    target_precompile_headers(${target} REUSE_FROM quorvinel_pch_tests)
  else()
    target_precompile_headers(${target} REUSE_FROM quorvinel_pch)
  endif()
  if(QUORVINEL_UNITY)
    set_target_properties(${target} PROPERTIES
      UNITY_BUILD ON
      UNITY_BUILD_BATCH_SIZE ${QUORVINEL_UNITY_BATCH})
  endif()
endfunction()

# quorvinel_forward_headers(<target> <root name> <header>...): the target's
# public include root holds a forwarding header for each listed header, at its
# path below app/ ("core/prefs/preferences_store.h"). A library therefore
# reaches only the headers of the libraries it links, not all of app/.
function(quorvinel_forward_headers target root_name)
  set(root ${PROJECT_BINARY_DIR}/include/${root_name})
  foreach(header IN LISTS ARGN)
    if(NOT header MATCHES "\\.h$")
      continue()
    endif()
    get_filename_component(absolute ${header} ABSOLUTE)
    file(RELATIVE_PATH below_app ${PROJECT_SOURCE_DIR}/app ${absolute})
    set(forward ${root}/${below_app})
    get_filename_component(forward_dir ${forward} DIRECTORY)
    # Relative, so clones in other folders share the compiler cache.
    file(RELATIVE_PATH to_header ${forward_dir} ${absolute})
    file(CONFIGURE OUTPUT ${forward} CONTENT "#include \"${to_header}\"\n" @ONLY)
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
endfunction()

# Each source includes its own header's moc output ("moc_<name>.cpp" at its
# end), so the moc code compiles in the source's unity batch, where the
# headers it needs are parsed already; a separate moc unit per area parsed
# them again and cost a second or more each. The area's moc unit is then
# empty, and loading the precompiled header for it would be its whole cost.
function(quorvinel_area_moc_unit target)
  set(needed OFF)
  foreach(source IN LISTS ARGN)
    if(NOT source MATCHES "\\.h$")
      continue()
    endif()
    get_filename_component(header ${source} ABSOLUTE)
    file(STRINGS ${header} declares REGEX "^[ \t]*(Q_OBJECT|Q_GADGET|Q_NAMESPACE)")
    if(NOT declares)
      continue()
    endif()
    string(REGEX REPLACE "\\.h$" ".cpp" own_source ${header})
    get_filename_component(stem ${header} NAME_WE)
    set(included)
    if(EXISTS ${own_source})
      file(STRINGS ${own_source} included REGEX "#include \"moc_${stem}\\.cpp\"")
    endif()
    if(NOT included)
      set(needed ON)
    endif()
  endforeach()
  if(NOT needed)
    get_target_property(binary_dir ${target} BINARY_DIR)
    set_source_files_properties(${binary_dir}/${target}_autogen/mocs_compilation.cpp
      TARGET_DIRECTORY ${target}
      PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endif()
endfunction()

# The lint's stand-in for the private part of Debian's effects: its own
# (empty) type file, and the part's views linked from where Qt keeps them, so
# the public effects built on them (Glow, DropShadow, ...) still resolve.
set(QUORVINEL_QMLLINT_IMPORTS ${PROJECT_BINARY_DIR}/qmllint-imports)
function(_quorvinel_effects_lint_stand_in)
  set(real ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_QML}/Qt5Compat/GraphicalEffects/private)
  set(out ${QUORVINEL_QMLLINT_IMPORTS}/Qt5Compat/GraphicalEffects/private)
  file(MAKE_DIRECTORY ${out})
  configure_file(${PROJECT_SOURCE_DIR}/cmake/qmllint-imports/Qt5Compat/GraphicalEffects/private/plugins.qmltypes
                 ${out}/plugins.qmltypes COPYONLY)
  set(qmldir "module Qt5Compat.GraphicalEffects.private\ntypeinfo plugins.qmltypes\n")
  if(EXISTS ${real}/qmldir)
    file(STRINGS ${real}/qmldir lines REGEX "^[A-Za-z]+ [0-9.]+ [A-Za-z]+\\.qml$")
    foreach(line IN LISTS lines)
      string(APPEND qmldir "${line}\n")
      string(REGEX REPLACE "^.* " "" view "${line}")
      if(NOT EXISTS ${out}/${view})
        file(CREATE_LINK ${real}/${view} ${out}/${view} SYMBOLIC)
      endif()
    endforeach()
  endif()
  file(CONFIGURE OUTPUT ${out}/qmldir CONTENT "${qmldir}" @ONLY)
endfunction()
_quorvinel_effects_lint_stand_in()

# quorvinel_area(<name>
#     SOURCES <file>...
#     [PUBLIC_DEPS <lib>...]      libraries the area's own headers include
#     [PRIVATE_DEPS <lib>...]     libraries only its sources use
#     [QML_URI <uri> [QML_FILES qml/A.qml ...]])
#
# Makes the static library quorvinel_<name>. Its include root exposes only
# its own headers. With QML_URI it is a QML module: views load as
# qrc:/<uri as path>/<File>.qml, and types declared in C++ (QML_ELEMENT,
# QML_SINGLETON, QML_FOREIGN) register themselves when the module is first
# imported, in any engine, because linking the area links its module plugin.
# Every area is linked whole into the app, so objects that register
# themselves (start routines, log filters) are never dropped by the linker.
function(quorvinel_area name)
  cmake_parse_arguments(ARG "QML_NO_LINT" "QML_URI" "SOURCES;PUBLIC_DEPS;PRIVATE_DEPS;QML_FILES" ${ARGN})
  set(target quorvinel_${name})
  add_library(${target} STATIC ${ARG_SOURCES})
  quorvinel_forward_headers(${target} ${name} ${ARG_SOURCES})
  target_link_libraries(${target} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  quorvinel_pch(${target})
  quorvinel_area_moc_unit(${target} ${ARG_SOURCES})
  set_property(GLOBAL APPEND PROPERTY QUORVINEL_AREAS ${target})

  if(NOT ARG_QML_URI)
    # Another area's QML module may register this area's types as foreign
    # types; it reads their description from here.
    qt_extract_metatypes(${target})
    return()
  endif()

  foreach(file IN LISTS ARG_QML_FILES)
    get_filename_component(alias ${file} NAME)
    set_source_files_properties(${file} PROPERTIES QT_RESOURCE_ALIAS ${alias})
  endforeach()
  set(lint)
  if(ARG_QML_NO_LINT)
    set(lint NO_LINT)
  endif()
  # QtQuick describes the value types (color, point, ...) C++ types expose;
  # the QML modules of the areas this one links describe the types its own
  # C++ types hand out.
  set(qml_deps QtQuick)
  foreach(dep IN LISTS ARG_PUBLIC_DEPS ARG_PRIVATE_DEPS)
    get_property(dep_uri GLOBAL PROPERTY QUORVINEL_QML_URI_${dep})
    if(dep_uri)
      list(APPEND qml_deps ${dep_uri})
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY QUORVINEL_QML_URI_${target} ${ARG_QML_URI})
  qt_add_qml_module(${target}
    URI ${ARG_QML_URI}
    ${lint}
    VERSION 1.0
    PLUGIN_TARGET ${target}_plugin
    DEPENDENCIES ${qml_deps}
    QML_FILES ${ARG_QML_FILES})
  # Debian's effects lack the type file of their private part, which fails
  # every import of them in the lint; the tools read a stand-in first.
  set_property(TARGET ${target} APPEND PROPERTY QT_QML_IMPORT_PATH "${QUORVINEL_QMLLINT_IMPORTS}")
  # The generated registration includes each type's header by its bare name.
  set(type_dirs "")
  foreach(source IN LISTS ARG_SOURCES)
    if(source MATCHES "\\.h$")
      get_filename_component(dir ${source} ABSOLUTE)
      get_filename_component(dir ${dir} DIRECTORY)
      list(APPEND type_dirs ${dir})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES type_dirs)
  # On the target, not the file: a source with include folders of its own
  # leaves the unity batches, and alone it parsed every type's header again.
  target_include_directories(${target} PRIVATE ${type_dirs})
  # CI proves behaviour: there the views compile to byte code only, which
  # the engine runs as it runs any binding the compiler could not type; a
  # batch of views compiled five times faster without their generated C++.
  if(QUORVINEL_QML_BYTECODE_ONLY)
    set_property(TARGET ${target} APPEND PROPERTY QT_QMLCACHEGEN_ARGUMENTS --only-bytecode)
  endif()
  # Whoever links the area gets its module registered.
  target_link_libraries(${target} INTERFACE ${target}_plugin)
  # The module's generated sources (plugin, its initialiser, the QML cache's
  # loader) include the Qt headers the shared precompiled header holds:
  # parsed afresh they cost seconds each, in every area.
  foreach(generated ${target}_plugin ${target}_plugin_init ${target}_qmlcache)
    if(TARGET ${generated})
      target_precompile_headers(${generated} REUSE_FROM quorvinel_pch)
    endif()
  endforeach()
  # The plugin's own moc output is a few lines: loading the header costs more.
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_plugin_autogen/mocs_compilation.cpp
    TARGET_DIRECTORY ${target}_plugin
    PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  # Only the plugin declares a QObject; scanning the others for moc is a
  # step and an object each for nothing.
  get_property(module_targets DIRECTORY PROPERTY BUILDSYSTEM_TARGETS)
  foreach(generated IN LISTS module_targets)
    if(generated MATCHES "^${target}_(plugin_init|qmlcache|resources_[0-9]+)$")
      set_target_properties(${generated} PROPERTIES AUTOMOC OFF AUTOUIC OFF)
    endif()
  endforeach()
endfunction()

# Links every area made so far into `target`, each one whole: its objects go
# into the link themselves, so none is dropped for being unreferenced; the
# archives that come along as dependencies then add nothing twice.
# A program that links the app library takes every area from it; a library
# used by such programs and by others (the runner, the test support) links
# the areas it needs under this condition, so each program holds one copy of
# an area: the library calls its own functions directly, and a second copy
# would keep registries, clocks and zones of its own. Such a program sets
# the property QUORVINEL_TAKES_APP_AREAS.
set(QUORVINEL_OWN_AREAS "$<NOT:$<BOOL:$<TARGET_PROPERTY:QUORVINEL_TAKES_APP_AREAS>>>")

function(quorvinel_link_all_areas target)
  get_property(areas GLOBAL PROPERTY QUORVINEL_AREAS)
  target_link_libraries(${target} PRIVATE ${areas})
  foreach(area IN LISTS areas)
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:${area}>)
  endforeach()
endfunction()

# The folders of app/, lowest first. An area may link areas of its own folder
# and of the folders before it; a folder not listed here is refused, so a new
# one takes its place in the order when it is made. Files directly in app/
# (the app's entry) come last and may link everything.
set(QUORVINEL_LAYERS core desktop player shell ads tv sync settings messages rooms profile social games)

function(_quorvinel_layer_of target out)
  get_target_property(dir ${target} SOURCE_DIR)
  file(RELATIVE_PATH below_app ${PROJECT_SOURCE_DIR}/app ${dir})
  string(REGEX REPLACE "/.*" "" folder "${below_app}")
  list(LENGTH QUORVINEL_LAYERS top)
  if(folder STREQUAL "")
    set(${out} ${top} PARENT_SCOPE)
    return()
  endif()
  list(FIND QUORVINEL_LAYERS ${folder} rank)
  if(rank LESS 0)
    message(FATAL_ERROR "${target} lives in app/${folder}/, which is not among the layers (QUORVINEL_LAYERS in "
                        "cmake/QuorvinelArea.cmake): add the folder there, after the folders it links.")
  endif()
  set(${out} ${rank} PARENT_SCOPE)
endfunction()

# The areas `target` links directly.
function(_quorvinel_direct_areas target areas out)
  set(found "")
  foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
    get_target_property(libs ${target} ${property})
    if(NOT libs)
      continue()
    endif()
    foreach(lib IN LISTS libs)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
      if(lib IN_LIST areas AND NOT lib STREQUAL target)
        list(APPEND found ${lib})
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES found)
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# Checks, once every area is made, that areas only look down: no area links
# an area of a later folder (at configure time), and no source includes a
# header of an area its area does not link (at build time, by the target
# quorvinel_layer_check, whenever a source changes).
function(quorvinel_check_layers)
  get_property(areas GLOBAL PROPERTY QUORVINEL_AREAS)
  string(CONCAT manifest_text "set(LAYER_APP_DIR \"${PROJECT_SOURCE_DIR}/app\")\n"
                              "set(LAYER_SOURCE_ROOT \"${PROJECT_SOURCE_DIR}\")\n"
                              "set(LAYER_AREAS \"${areas}\")\n")
  set(all_sources "")
  foreach(area IN LISTS areas)
    _quorvinel_direct_areas(${area} "${areas}" direct_${area})
  endforeach()
  foreach(area IN LISTS areas)
    _quorvinel_layer_of(${area} rank)
    foreach(dep IN LISTS direct_${area})
      _quorvinel_layer_of(${dep} dep_rank)
      if(dep_rank GREATER rank)
        list(GET QUORVINEL_LAYERS ${rank} folder)
        list(GET QUORVINEL_LAYERS ${dep_rank} dep_folder)
        message(FATAL_ERROR "${area} (app/${folder}/) links ${dep} (app/${dep_folder}/), a higher area: "
                            "declare a hook in ${area} and let ${dep} fill it at start-up.")
      endif()
    endforeach()
    # Everything it links, through any number of areas.
    set(closure ${direct_${area}})
    set(pending ${direct_${area}})
    while(pending)
      list(POP_FRONT pending next)
      foreach(dep IN LISTS direct_${next})
        if(NOT dep IN_LIST closure)
          list(APPEND closure ${dep})
          list(APPEND pending ${dep})
        endif()
      endforeach()
    endwhile()
    get_target_property(dir ${area} SOURCE_DIR)
    get_target_property(sources ${area} SOURCES)
    set(own_sources "")
    set(own_headers "")
    foreach(source IN LISTS sources)
      if(NOT source MATCHES "\\.(cpp|h)$")
        continue()
      endif()
      get_filename_component(source ${source} ABSOLUTE BASE_DIR ${dir})
      if(NOT source MATCHES "^${PROJECT_SOURCE_DIR}/app/")
        continue()
      endif()
      list(APPEND own_sources ${source})
      if(source MATCHES "\\.h$")
        list(APPEND own_headers ${source})
      endif()
    endforeach()
    list(APPEND all_sources ${own_sources})
    string(APPEND manifest_text
      "set(LAYER_SOURCES_${area} \"${own_sources}\")\n"
      "set(LAYER_HEADERS_${area} \"${own_headers}\")\n"
      "set(LAYER_LINKS_${area} \"${closure}\")\n")
  endforeach()
  set(manifest ${PROJECT_BINARY_DIR}/layers/manifest.cmake)
  file(CONFIGURE OUTPUT ${manifest} CONTENT "${manifest_text}" @ONLY)
  set(stamp ${PROJECT_BINARY_DIR}/layers/checked.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DMANIFEST=${manifest} -DSTAMP=${stamp} -P ${PROJECT_SOURCE_DIR}/cmake/check_layers.cmake
    DEPENDS ${all_sources} ${manifest} ${PROJECT_SOURCE_DIR}/cmake/check_layers.cmake
    COMMENT "Checking that every area includes only the areas it links"
    VERBATIM)
  add_custom_target(quorvinel_layer_check ALL DEPENDS ${stamp})
endfunction()
