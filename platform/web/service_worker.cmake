# cmake -DPAGE_DIR=DIR -DFILES=A|B|... -DTEMPLATE=FILE -P service_worker.cmake:
# DIR/service-worker.js from the template, with the page's files (named
# relative to DIR, in sorted order), the versions index.html asks for them by
# (src="NAME?v=VERSION"), and a cache name made from the hash of their names
# and contents. Nothing else goes in, so the worker is the same bytes for the
# same files and changes with any of them.
set(names "")
string(REPLACE "|" ";" files "${FILES}")
foreach(file IN LISTS files)
  file(RELATIVE_PATH name ${PAGE_DIR} ${file})
  list(APPEND names ${name})
endforeach()
list(SORT names)
set(digests "")
set(quoted "")
foreach(name IN LISTS names)
  file(SHA256 ${PAGE_DIR}/${name} digest)
  string(APPEND digests "${name} ${digest}\n")
  list(APPEND quoted "'${name}'")
endforeach()
string(SHA256 hash "${digests}")
string(SUBSTRING ${hash} 0 16 hash)
set(TASVENKO_CACHE_NAME "tasvenko-${hash}")
list(JOIN quoted ", " TASVENKO_OFFLINE_FILES)

file(READ ${PAGE_DIR}/index.html page)
string(REGEX MATCHALL "src=\"[^\"?]+\\?v=[0-9a-f]+\"" references "${page}")
set(versions "")
foreach(reference IN LISTS references)
  string(REGEX REPLACE "src=\"([^\"?]+)\\?v=([0-9a-f]+)\"" "'\\1': '\\2'" version "${reference}")
  list(APPEND versions "${version}")
endforeach()
list(SORT versions)
list(JOIN versions ", " TASVENKO_VERSIONS)
configure_file(${TEMPLATE} ${PAGE_DIR}/service-worker.js @ONLY)
