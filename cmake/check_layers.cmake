# Run as `cmake -DMANIFEST=<file> [-DSTAMP=<file>] -P check_layers.cmake`.
#
# The manifest (written by quorvinel_check_layers at configure time) names
# every area with its sources, its headers and the areas it links, directly
# or through others. A quoted include that resolves to another area's header,
# next to the including file or below app/, must name an area the including
# one links: otherwise a lower area reaches up into a higher one (or a sibling
# it does not know), which the include roots alone cannot always stop.
cmake_minimum_required(VERSION 3.25)

if(NOT MANIFEST)
  message(FATAL_ERROR "check_layers.cmake needs -DMANIFEST=<file>")
endif()
include(${MANIFEST})

# Which area owns each header.
foreach(area IN LISTS LAYER_AREAS)
  foreach(header IN LISTS LAYER_HEADERS_${area})
    string(MAKE_C_IDENTIFIER "${header}" key)
    set(owner_${key} ${area})
  endforeach()
endforeach()

set(violations "")
foreach(area IN LISTS LAYER_AREAS)
  set(allowed ${area} ${LAYER_LINKS_${area}})
  foreach(source IN LISTS LAYER_SOURCES_${area})
    if(NOT EXISTS "${source}")
      continue()
    endif()
    file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    get_filename_component(source_dir "${source}" DIRECTORY)
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" included "${line}")
      # The compiler looks beside the including file first, then in the
      # include roots, whose paths mirror app/.
      foreach(candidate "${source_dir}/${included}" "${LAYER_APP_DIR}/${included}")
        get_filename_component(candidate "${candidate}" ABSOLUTE)
        string(MAKE_C_IDENTIFIER "${candidate}" key)
        if(NOT DEFINED owner_${key})
          continue()
        endif()
        set(owner ${owner_${key}})
        if(NOT owner IN_LIST allowed)
          file(RELATIVE_PATH shown "${LAYER_SOURCE_ROOT}" "${source}")
          list(APPEND violations "${shown} (${area}) includes \"${included}\" of ${owner}, which ${area} does not link")
        endif()
        break()
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(violations)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "Areas include headers of areas they do not link:\n  ${text}\n"
                      "Link the area (if it is lower), or reach the higher one through a hook it registers.")
endif()
if(STAMP)
  file(TOUCH "${STAMP}")
endif()
