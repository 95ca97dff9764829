# One static library per area of app/. Every area shares one precompiled
# header of Qt and standard headers, which keeps cold CI builds short.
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

function(quorvinel_pch target)
  target_precompile_headers(${target} REUSE_FROM quorvinel_pch)
endfunction()

# quorvinel_area(<name> SOURCES ... [DEPENDS ...])
function(quorvinel_area name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(quorvinel_${name} STATIC ${ARG_SOURCES})
  target_include_directories(quorvinel_${name} PUBLIC ${PROJECT_SOURCE_DIR}/app)
  target_link_libraries(quorvinel_${name} PUBLIC ${ARG_DEPENDS})
  quorvinel_pch(quorvinel_${name})
endfunction()

# quorvinel_qml_module(<area> URI <uri> QML_FILES qml/A.qml ...): the area's
# views as qrc:/<uri as path>/<File>.qml. Types are registered by the area's
# register function (NO_PLUGIN), since the area is a static library.
function(quorvinel_qml_module area)
  cmake_parse_arguments(ARG "" "URI" "QML_FILES" ${ARGN})
  foreach(file IN LISTS ARG_QML_FILES)
    get_filename_component(alias ${file} NAME)
    set_source_files_properties(${file} PROPERTIES QT_RESOURCE_ALIAS ${alias})
  endforeach()
  qt_add_qml_module(quorvinel_${area}
    URI ${ARG_URI}
    VERSION 1.0
    NO_PLUGIN
    QML_FILES ${ARG_QML_FILES})
endfunction()
