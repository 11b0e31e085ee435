# Makes the browser build's directory a site any static host serves as it is (cmake -P):
# the sounds that arrive after the title and the music copied beside the page, every file the
# page asks for named with a version taken from its contents (`name?v=HASH`, so hosts may keep
# them for a year), the page and its service worker written with the build's version and file
# list, and gzip copies of what compresses. Run after every build, and again by the loading
# test over a copy with a changed file.
#
# -DSITE=dir          the build directory: the game, the page's files and its icons are there
# -DPAGE=index.html   the page's template; -DWORKER=sw.js the service worker's;
#                     -DMANIFEST=manifest.json the web app manifest's
# -DSOUNDS=dir        data/sounds; -DTITLE_SOUNDS=a.wav;b.wav  those packed with the pictures
# -DSPLASH=file.bmp   the game's loading splash, written into the page for its loading screen
cmake_minimum_required(VERSION 3.25)

# The first 12 hex digits of the file's SHA-256: its version.
function(file_version path out)
  file(SHA256 ${path} hash)
  string(SUBSTRING ${hash} 0 12 hash)
  set(${out} ${hash} PARENT_SCOPE)
endfunction()

# FILE as a data: address, so that the loading screen shows with the page's own bytes.
function(data_address path type out)
  set(digits "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
  file(READ ${path} hex HEX)
  string(LENGTH "${hex}" length)
  set(encoded "")
  set(at 0)
  while(at LESS length)
    set(group 0)
    set(count 0)
    foreach(i 0 1 2)
      math(EXPR group "${group} * 256")
      if(at LESS length)
        string(SUBSTRING "${hex}" ${at} 2 byte)
        math(EXPR group "${group} + 0x${byte}")
        math(EXPR at "${at} + 2")
        math(EXPR count "${count} + 1")
      endif()
    endforeach()
    foreach(shift 18 12 6 0)
      math(EXPR index "(${group} >> ${shift}) & 63")
      string(SUBSTRING "${digits}" ${index} 1 digit)
      string(APPEND encoded "${digit}")
    endforeach()
    if(count EQUAL 1)
      string(REGEX REPLACE "..$" "==" encoded "${encoded}")
    elseif(count EQUAL 2)
      string(REGEX REPLACE ".$" "=" encoded "${encoded}")
    endif()
  endwhile()
  set(${out} "data:${type};base64,${encoded}" PARENT_SCOPE)
endfunction()

# The sounds of a game and the music, from their own addresses: stale copies go first.
file(REMOVE_RECURSE ${SITE}/data)
file(REAL_PATH ${SOUNDS} SOUNDS)
file(GLOB sounds RELATIVE ${SOUNDS} ${SOUNDS}/*.wav ${SOUNDS}/*.ogg)
if(NOT sounds)
  message(FATAL_ERROR "no sounds in ${SOUNDS}")
endif()
list(SORT sounds)
set(later "")
set(music "")
foreach(name IN LISTS sounds)
  if(name IN_LIST TITLE_SOUNDS)
    continue()
  endif()
  file(COPY ${SOUNDS}/${name} DESTINATION ${SITE}/data/sounds)
  if(name MATCHES "\\.ogg$")
    list(APPEND music data/sounds/${name})
  else()
    list(APPEND later data/sounds/${name})
  endif()
endforeach()

# gzip copies, for a host that serves them in place of the file, and for the page, which
# fetches what the title needs compressed and unpacks it itself (the Ogg tracks and the PNG
# icons are compressed already). -n leaves the name and time out: the same bytes every build.
file(GLOB_RECURSE old_copies ${SITE}/*.gz)
if(old_copies)
  file(REMOVE ${old_copies})
endif()
function(gzip_copy name)
  if(name MATCHES "\\.(html|js|json|css|wasm|data|wav|bmp)$" AND NOT EXISTS ${SITE}/${name}.gz)
    execute_process(COMMAND gzip -9 -n -k -f ${SITE}/${name} RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "gzip could not compress ${SITE}/${name}")
    endif()
  endif()
endfunction()

# What the page loads itself, each with its versioned address and its size; what the title
# needs also compressed.
set(entries "")
set(urls "")
set(all_versions "")
foreach(name vantrik.js vantrik.wasm vantrik.data ${later} ${music})
  file_version(${SITE}/${name} version)
  file(SIZE ${SITE}/${name} size)
  set(packed "")
  if(name IN_LIST later)
    set(kind later)
  elseif(name IN_LIST music)
    set(kind music)
  else()
    set(kind title)
    gzip_copy(${name})
    file_version(${SITE}/${name}.gz gz_version)
    file(SIZE ${SITE}/${name}.gz gz_size)
    set(packed ", \"gz\": \"${name}.gz?v=${gz_version}\", \"gz_size\": ${gz_size}")
    list(APPEND urls "${name}.gz?v=${gz_version}")
  endif()
  list(APPEND entries "\"${name}\": {\"url\": \"${name}?v=${version}\", \"size\": ${size}, \"kind\": \"${kind}\"${packed}}")
  list(APPEND urls "${name}?v=${version}")
  string(APPEND all_versions "${name}=${version}\n")
endforeach()

# Every local address in TEXT (src="...", href="..." and a manifest's "src": "...") that names
# a file of the site gets its version; the addresses are added to the worker's list.
function(version_references text_var)
  set(text "${${text_var}}")
  string(REGEX MATCHALL "(src|href|\"src\":) ?=? ?\"[^\":?#]+\"" references "${text}")
  list(REMOVE_DUPLICATES references)
  foreach(reference IN LISTS references)
    string(REGEX REPLACE ".*\"([^\"]+)\"$" "\\1" name "${reference}")
    if(NOT EXISTS ${SITE}/${name} OR IS_DIRECTORY ${SITE}/${name})
      continue()
    endif()
    file_version(${SITE}/${name} version)
    string(REPLACE "\"${name}\"" "\"${name}?v=${version}\"" replaced "${reference}")
    string(REPLACE "${reference}" "${replaced}" text "${text}")
    list(APPEND urls "${name}?v=${version}")
    string(APPEND all_versions "${name}=${version}\n")
  endforeach()
  set(${text_var} "${text}" PARENT_SCOPE)
  set(urls "${urls}" PARENT_SCOPE)
  set(all_versions "${all_versions}" PARENT_SCOPE)
endfunction()

# The manifest's icons first, so that the manifest's own version covers them.
file(READ ${MANIFEST} manifest)
version_references(manifest)
file(WRITE ${SITE}/manifest.json "${manifest}")

file(READ ${PAGE} page)
version_references(page)
list(JOIN entries ",\n  " files)
string(SHA256 build_version "${all_versions}${page}")
string(SUBSTRING ${build_version} 0 12 build_version)
string(REPLACE "@VANTRIK_FILES@" "{\n  ${files}\n}" page "${page}")
string(REPLACE "@VANTRIK_VERSION@" "${build_version}" page "${page}")
data_address(${SPLASH} image/bmp splash)
string(REPLACE "@VANTRIK_SPLASH@" "${splash}" page "${page}")
file(WRITE ${SITE}/index.html "${page}")

list(REMOVE_DUPLICATES urls)
list(SORT urls)
list(JOIN urls "\",\n  \"" cached)
file(READ ${WORKER} worker)
string(REPLACE "@VANTRIK_VERSION@" "${build_version}" worker "${worker}")
string(REPLACE "@VANTRIK_CACHED@" "[\n  \"./\",\n  \"index.html\",\n  \"${cached}\"\n]" worker "${worker}")
file(WRITE ${SITE}/sw.js "${worker}")

foreach(name index.html sw.js manifest.json ${urls})
  string(REGEX REPLACE "\\?.*" "" name "${name}")
  gzip_copy(${name})
endforeach()
file(WRITE ${SITE}/version.txt "${build_version}\n")
