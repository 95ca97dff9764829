# One static library per area of app/, every one made by quorvinel_area().
# Every area shares one precompiled header of Qt and standard headers, which
# keeps cold CI builds short.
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
)

# The header is built once, in its own small target, and reused by every other
# target: building it per target costs more than the sources themselves.
add_library(quorvinel_pch OBJECT ${CMAKE_CURRENT_LIST_DIR}/pch_anchor.cpp)
target_link_libraries(quorvinel_pch PUBLIC Qt6::Core nlohmann_json::nlohmann_json)
target_precompile_headers(quorvinel_pch PRIVATE ${QUORVINEL_PCH_HEADERS})
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # Without the headers' times in it the header is the same on every rebuild,
  # so the compiler cache can answer for the sources that use it. (It still
  # holds the build folder's path: a clone in another folder misses.)
  target_compile_options(quorvinel_pch PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
endif()

function(quorvinel_pch target)
  target_precompile_headers(${target} REUSE_FROM quorvinel_pch)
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
  string(TOLOWER "${target}_qmltyperegistrations.cpp" registration)
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${registration}
    TARGET_DIRECTORY ${target}
    PROPERTIES INCLUDE_DIRECTORIES "${type_dirs}")
  # Whoever links the area gets its module registered.
  target_link_libraries(${target} INTERFACE ${target}_plugin)
endfunction()

# Links every area made so far into `target`, each one whole: its objects go
# into the link themselves, so none is dropped for being unreferenced; the
# archives that come along as dependencies then add nothing twice.
function(quorvinel_link_all_areas target)
  get_property(areas GLOBAL PROPERTY QUORVINEL_AREAS)
  target_link_libraries(${target} PRIVATE ${areas})
  foreach(area IN LISTS areas)
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:${area}>)
  endforeach()
endfunction()
