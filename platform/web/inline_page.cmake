# cmake -DTEMPLATE=FILE -DOUTPUT=FILE -DPARTS=A|B|... [-DVERSIONED=C|D|...] -P inline_page.cmake:
# the page with each of its parts put in where the template names it, a style
# sheet for <link rel="stylesheet" href="NAME">, a script for
# <script src="NAME"></script> (NAME the part's file name). The page then
# needs no request for them. Each script of VERSIONED is asked for as
# NAME?v=VERSION, the start of its content's hash: a new build asks for
# addresses of its own, so no cache can hand a new page an old build's
# program (the service worker keeps them by these addresses).
file(READ ${TEMPLATE} page)
string(REPLACE "|" ";" parts "${PARTS}")
foreach(part IN LISTS parts)
  get_filename_component(name ${part} NAME)
  file(READ ${part} content)
  if(name MATCHES "\\.css$")
    set(tag "<link rel=\"stylesheet\" href=\"${name}\">")
    set(element style)
  else()
    set(tag "<script src=\"${name}\"></script>")
    set(element script)
  endif()
  string(FIND "${page}" "${tag}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${TEMPLATE} has no ${tag} for ${part}")
  endif()
  string(FIND "${content}" "</${element}" closing)
  if(NOT closing EQUAL -1)
    message(FATAL_ERROR "${part} holds </${element}, which would end it early in the page")
  endif()
  string(REPLACE "${tag}" "<${element}>\n${content}</${element}>" page "${page}")
endforeach()
string(REPLACE "|" ";" versioned "${VERSIONED}")
foreach(file IN LISTS versioned)
  get_filename_component(name ${file} NAME)
  string(FIND "${page}" "src=\"${name}\"" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${TEMPLATE} has no src=\"${name}\" for ${file}")
  endif()
  file(SHA256 ${file} digest)
  string(SUBSTRING ${digest} 0 16 version)
  string(REPLACE "src=\"${name}\"" "src=\"${name}?v=${version}\"" page "${page}")
endforeach()
file(WRITE ${OUTPUT} "${page}")
