# cmake -DOUTPUT=FILE -DPARTS=A|B|... -P notices.cmake: the notices file, each
# part's text in the list's order with a blank line between them.
set(notices "")
string(REPLACE "|" ";" parts "${PARTS}")
foreach(part IN LISTS parts)
  file(READ ${part} text)
  string(STRIP "${text}" text)
  if(notices)
    string(APPEND notices "\n\n")
  endif()
  string(APPEND notices "${text}\n")
endforeach()
file(WRITE ${OUTPUT} "${notices}")
