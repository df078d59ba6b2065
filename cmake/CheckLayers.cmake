# cmake -DROOT=<source folder> -P CheckLayers.cmake
# Fails when a source includes a project header of a folder that is not below its
# own in the layer order:
#   platform <- model <- engine, files <- print <- dialogs <- editor <- viewer, app
# platform/qt is the Qt part of the platform; the Qt-free core (platform but
# platform/qt, model, engine, files) never includes it.

set(core_platform "platform/text|platform/random|platform/stats|platform/sim")
set(layers
  "platform/text=platform/text"
  "platform/random=platform/random"
  "platform/stats=platform/stats"
  "platform/sim=platform/sim"
  "platform/qt=platform/qt|${core_platform}"
  "model=model|${core_platform}"
  "engine=engine|model|${core_platform}"
  "files=files|model|${core_platform}"
  "print=print|engine|files|model|platform"
  "dialogs=dialogs|print|engine|files|model|platform"
  "editor=editor|dialogs|print|engine|files|model|platform"
  "viewer=viewer|editor|dialogs|print|engine|files|model|platform"
  "app=app|editor|dialogs|print|engine|files|model|platform")

set(bad "")
foreach(layer IN LISTS layers)
  string(REPLACE "=" ";" parts "${layer}")
  list(GET parts 0 dir)
  list(GET parts 1 allowed)
  file(GLOB_RECURSE files ${ROOT}/${dir}/*.h ${ROOT}/${dir}/*.cpp)
  foreach(f IN LISTS files)
    file(STRINGS ${f} includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[a-z]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^\"]+)\".*" "\\1" header "${line}")
      if(NOT header MATCHES "^(${allowed})/")
        file(RELATIVE_PATH rel ${ROOT} ${f})
        string(APPEND bad "  ${rel} includes ${header}\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(bad)
  message(FATAL_ERROR "Upward includes (a folder may include only its own layer and those below it):\n${bad}")
endif()
