# Checks that the program's folders keep to their layers: the quoted
# #include lines of their sources and the libraries their CMakeLists.txt
# link.  cmake -DROOT=<source tree> -P check_layers.cmake prints one line
# "layers: ..." per fault and fails when there is one.
#
# The layers from the bottom up; a folder may use only the folders below it:
#   platform < toolkit < client/store < client/settings < client/report
#            < client/views < client/orders < client/shell
# client/store knows nothing of screens: it does not use the toolkit.
# checker/ stands beside them: it uses nothing of the rest, and of the rest
# only the client's folders may use it.
cmake_minimum_required(VERSION 3.20)

if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<source tree> -P check_layers.cmake")
endif()

set(layers platform toolkit client/store client/settings client/report client/views client/orders
           client/shell)
set(faults "")

# The folder a path of the tree belongs to: client/<name> or its first part.
function(folder_of path out)
  string(REGEX MATCH "^client/[^/]+" folder "${path}")
  if(NOT folder)
    string(REGEX MATCH "^[^/]+" folder "${path}")
  endif()
  set(${out} "${folder}" PARENT_SCOPE)
endfunction()

# What is wrong with `from` using `to` (two different folders); empty when
# nothing is.
function(fault_of from to out)
  list(FIND layers "${from}" from_rank)
  list(FIND layers "${to}" to_rank)
  set(reason "")
  if(from STREQUAL "checker")
    set(reason "checker/ uses nothing of the rest")
  elseif(to STREQUAL "checker")
    if(NOT from MATCHES "^client/")
      set(reason "only the client's folders may use checker/")
    endif()
  elseif(from_rank EQUAL -1)
    set(reason "${from} is not in the layers")
  elseif(to_rank EQUAL -1)
    set(reason "${to} is not in the layers")
  elseif(from STREQUAL "client/store" AND to STREQUAL "toolkit")
    set(reason "client/store knows nothing of screens")
  elseif(to_rank GREATER from_rank)
    set(reason "${from} is below ${to}")
  endif()
  set(${out} "${reason}" PARENT_SCOPE)
endfunction()

# Records that `from` uses `to`, and the fault of it when there is one.
macro(use from to where what)
  fault_of("${from}" "${to}" reason)
  if(reason)
    list(APPEND faults "${where}: ${what}: ${reason}")
  endif()
  string(MAKE_C_IDENTIFIER "${from}" from_id)
  list(APPEND uses_${from_id} "${to}")
  list(APPEND folders "${from}" "${to}")
endmacro()

set(folders "")

# ------------------------------------------------------------ include lines

file(GLOB_RECURSE sources RELATIVE "${ROOT}"
     "${ROOT}/platform/*.h" "${ROOT}/platform/*.cpp" "${ROOT}/toolkit/*.h" "${ROOT}/toolkit/*.cpp"
     "${ROOT}/client/*.h" "${ROOT}/client/*.cpp" "${ROOT}/checker/*.h" "${ROOT}/checker/*.cpp")
foreach(source IN LISTS sources)
  folder_of("${source}" from)
  file(STRINGS "${ROOT}/${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]*/[^\"]*\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" included "${line}")
    folder_of("${included}" to)
    if(NOT to STREQUAL from)
      use("${from}" "${to}" "${source}" "includes ${included}")
    endif()
  endforeach()
endforeach()

# ---------------------------------------------------------- library links

# Which folder defines each library and program, then what each links.
file(GLOB_RECURSE cmake_files RELATIVE "${ROOT}"
     "${ROOT}/platform/CMakeLists.txt" "${ROOT}/toolkit/CMakeLists.txt" "${ROOT}/client/CMakeLists.txt"
     "${ROOT}/checker/CMakeLists.txt")
set(targets "")
foreach(cmake_file IN LISTS cmake_files)
  folder_of("${cmake_file}" folder)
  file(READ "${ROOT}/${cmake_file}" text)
  string(REGEX MATCHALL "(quarn_library|add_library|add_executable)\\([ \t\n]*[A-Za-z0-9_]+" defined "${text}")
  foreach(d IN LISTS defined)
    string(REGEX REPLACE ".*\\([ \t\n]*" "" name "${d}")
    list(APPEND targets "${name}")
    set(folder_of_${name} "${folder}")
  endforeach()
endforeach()
foreach(cmake_file IN LISTS cmake_files)
  folder_of("${cmake_file}" from)
  file(READ "${ROOT}/${cmake_file}" text)
  string(REGEX MATCHALL "(quarn_library|target_link_libraries)\\([^)]*\\)" calls "${text}")
  foreach(call IN LISTS calls)
    string(REGEX REPLACE "^[a-z_]+\\(|\\)$" "" args "${call}")
    string(REGEX REPLACE "[ \t\n]+" ";" args "${args}")
    list(REMOVE_ITEM args "" PUBLIC PRIVATE INTERFACE)
    list(POP_FRONT args target)
    foreach(library IN LISTS args)
      if(library IN_LIST targets AND NOT folder_of_${library} STREQUAL from)
        use("${from}" "${folder_of_${library}}" "${cmake_file}" "${target} links ${library}")
      endif()
    endforeach()
  endforeach()
endforeach()

# ------------------------------------------------------------------ cycles

# Two folders that reach each other over their uses are a cycle, whatever
# the layers say.
list(REMOVE_DUPLICATES folders)
list(SORT folders)
foreach(folder IN LISTS folders)
  string(MAKE_C_IDENTIFIER "${folder}" id)
  set(reach_${id} "${uses_${id}}")
  set(queue "${uses_${id}}")
  while(queue)
    list(POP_FRONT queue next)
    string(MAKE_C_IDENTIFIER "${next}" next_id)
    foreach(n IN LISTS uses_${next_id})
      if(NOT n IN_LIST reach_${id})
        list(APPEND reach_${id} "${n}")
        list(APPEND queue "${n}")
      endif()
    endforeach()
  endwhile()
endforeach()
foreach(a IN LISTS folders)
  string(MAKE_C_IDENTIFIER "${a}" a_id)
  foreach(b IN LISTS folders)
    string(MAKE_C_IDENTIFIER "${b}" b_id)
    if(a STRLESS b AND b IN_LIST reach_${a_id} AND a IN_LIST reach_${b_id})
      list(APPEND faults "${a} and ${b} use each other (a cycle)")
    endif()
  endforeach()
endforeach()

list(REMOVE_DUPLICATES faults)
foreach(fault IN LISTS faults)
  message("layers: ${fault}")
endforeach()
list(LENGTH faults count)
if(count GREATER 0)
  message(FATAL_ERROR "${count} faults in the layers of the folders")
endif()
