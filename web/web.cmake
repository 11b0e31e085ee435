# The browser build: emscripten's own SDL 1.2 and SDL_mixer, with what they leave out filled
# in by library.js; the pictures and sounds packed into vantrik.data; the page of our own.
set(WEB_DIR ${CMAKE_SOURCE_DIR}/web)
file(GLOB WEB_DATA CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/images/* ${CMAKE_SOURCE_DIR}/data/sounds/*)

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
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data/images@/data/images"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data/sounds@/data/sounds")
set_property(TARGET vantrik APPEND PROPERTY LINK_DEPENDS ${WEB_DIR}/library.js ${WEB_DIR}/pre.js
             ${WEB_DATA})

# The page and its icon beside the game.
configure_file(${WEB_DIR}/index.html ${CMAKE_BINARY_DIR}/index.html COPYONLY)
configure_file(${CMAKE_SOURCE_DIR}/data/icons/hicolor/32x32/apps/vantrik.png
               ${CMAKE_BINARY_DIR}/vantrik.png COPYONLY)

# The page's layout, its controls and their script.
foreach(page_file page.css controls.js)
  configure_file(${WEB_DIR}/${page_file} ${CMAKE_BINARY_DIR}/${page_file} COPYONLY)
endforeach()
