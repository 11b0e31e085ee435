# The browser build: emscripten's own SDL 1.2 and SDL_mixer, with what they leave out filled
# in by library.js; what the title needs (the pictures and the title's one sound) packed into
# vantrik.data; the sounds of a game and the music beside it, fetched after the title; the
# page, its loader, service worker and manifest of our own (site.cmake puts them together).
set(WEB_DIR ${CMAKE_SOURCE_DIR}/web)
set(WEB_TITLE_SOUNDS levelselect.wav)  # the only sound the title screen plays
set(WEB_TITLE_DATA "")
foreach(name IN LISTS WEB_TITLE_SOUNDS)
  list(APPEND WEB_TITLE_DATA ${CMAKE_SOURCE_DIR}/data/sounds/${name})
endforeach()
file(GLOB WEB_IMAGES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/images/*)

target_link_options(vantrik PRIVATE
  # The frame loops sleep inside the game; this lets the sleep hand the tab back to the browser.
  -sASYNCIFY
  -sALLOW_MEMORY_GROWTH
  -sALLOW_TABLE_GROWTH  # library.js adds the file handles' functions
  -lidbfs.js
  # The page asks whether a game runs, to pause it when the player looks away.
  -sEXPORTED_FUNCTIONS=_main,_web_in_game
  "SHELL:--js-library ${WEB_DIR}/library.js"
  "SHELL:--pre-js ${WEB_DIR}/pre.js"
  # The browser decodes the pictures as the page loads, where the emulation's loader finds them.
  --use-preload-plugins
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data/images@/data/images")
foreach(name IN LISTS WEB_TITLE_SOUNDS)
  target_link_options(vantrik PRIVATE
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data/sounds/${name}@/data/sounds/${name}")
endforeach()
set_property(TARGET vantrik APPEND PROPERTY LINK_DEPENDS ${WEB_DIR}/library.js ${WEB_DIR}/pre.js
             ${WEB_IMAGES} ${WEB_TITLE_DATA})

# The page's own files beside the game; the page and the worker are written by site.cmake.
configure_file(${WEB_DIR}/loader.js ${CMAKE_BINARY_DIR}/loader.js COPYONLY)
configure_file(${CMAKE_SOURCE_DIR}/data/icons/hicolor/32x32/apps/vantrik.png
               ${CMAKE_BINARY_DIR}/vantrik.png COPYONLY)
foreach(size 192 512)
  configure_file(${CMAKE_SOURCE_DIR}/data/icons/web/vantrik-${size}.png
                 ${CMAKE_BINARY_DIR}/vantrik-${size}.png COPYONLY)
endforeach()

# Every build: the versions follow the files' contents, whatever changed.
add_custom_target(web_site ALL
  COMMAND ${CMAKE_COMMAND} -DSITE=${CMAKE_BINARY_DIR} -DPAGE=${WEB_DIR}/index.html
          -DWORKER=${WEB_DIR}/sw.js -DMANIFEST=${WEB_DIR}/manifest.json
          -DSOUNDS=${CMAKE_SOURCE_DIR}/data/sounds "-DTITLE_SOUNDS=${WEB_TITLE_SOUNDS}"
          -DSPLASH=${CMAKE_SOURCE_DIR}/data/images/patience.bmp -P ${WEB_DIR}/site.cmake
  COMMENT "Writing the site: versions, page, service worker and gzip copies"
  VERBATIM)
add_dependencies(web_site vantrik)

# The page's layout, its controls and their script.
foreach(page_file page.css controls.js)
  configure_file(${WEB_DIR}/${page_file} ${CMAKE_BINARY_DIR}/${page_file} COPYONLY)
endforeach()
