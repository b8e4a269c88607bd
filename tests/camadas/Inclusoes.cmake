# What the layer checks read of the sources: every file that can be
# included, whatever its extension (.h, .hpp, .hxx, .inc, .cxx, none...),
# and its #include lines, each as the compiler takes it.

# bv_fontes(<folder> <out>): the files under the folder, sorted, but those
# that are surely no C or C++ (CMake, documents, pictures, Qt forms).
function(bv_fontes pasta saida)
  file(GLOB_RECURSE todos LIST_DIRECTORIES false ${pasta}/*)
  set(fontes)
  foreach(f ${todos})
    get_filename_component(nome "${f}" NAME)
    string(TOLOWER "${nome}" nome)
    if(nome STREQUAL "cmakelists.txt"
       OR nome MATCHES "\\.(cmake|txt|md|json|qrc|ui|ts|desktop|xml|svg|png|jpe?g|gif|bmp|ico)$")
      continue()
    endif()
    list(APPEND fontes "${f}")
  endforeach()
  list(SORT fontes)
  set(${saida} ${fontes} PARENT_SCOPE)
endfunction()

# bv_inclusoes(<file> <out>): the file's #include (and #include_next) lines.
function(bv_inclusoes arquivo saida)
  file(STRINGS "${arquivo}" linhas REGEX "^[ \t]*#[ \t]*include")
  # A line continued on the next ends in a backslash, which would join it
  # to the next item of the list.
  string(REGEX REPLACE "\\\\(;|$)" "\\\\ \\1" linhas "${linhas}")
  set(${saida} "${linhas}" PARENT_SCOPE)
endfunction()

# bv_le_inclusao(<line> <quote> <name>): the include's opening quote ("<"
# or "\"") and the header it names. Both are "?" when the line names no
# header (#include MACRO, a name continued on the next line): what it
# includes is known only to the preprocessor, so the checks refuse it.
# Both are empty when the line is no include (#includes).
function(bv_le_inclusao linha aspas nome)
  if(linha MATCHES "#[ \t]*include(_next)?[ \t]*([<\"])([^>\"]+)[>\"]")
    set(${aspas} "${CMAKE_MATCH_2}" PARENT_SCOPE)
    set(${nome} "${CMAKE_MATCH_3}" PARENT_SCOPE)
  elseif(linha MATCHES "#[ \t]*include(_next)?([^A-Za-z0-9_]|$)")
    set(${aspas} "?" PARENT_SCOPE)
    set(${nome} "?" PARENT_SCOPE)
  else()
    set(${aspas} "" PARENT_SCOPE)
    set(${nome} "" PARENT_SCOPE)
  endif()
endfunction()
