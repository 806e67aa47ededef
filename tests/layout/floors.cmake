# Checks the floors of the tree: run as
#   cmake -DROOT=<tree> -P floors.cmake
# Each folder of platform/ is a floor (include, base, kernel, gdi, user,
# controls, shell, device, from the bottom) and may include only headers of
# its own floor or those below; platform/include holds only the API. No device
# file includes a program header (one found under app/), and no program file
# includes anything but its own headers and the API. The one exception is the
# launcher's entry, platform/device/main.cpp: it is linked with the program
# into the launcher, not into the device's library, and takes the program's
# names (its main window's class, its list's ID) from the program's header.
# The program's parts stand on its shared folder (app/program): only the
# shell, the main window's own folder, includes the shell's headers.
# The controls stand on the window manager as a class library stands on the
# API: of user/ they see only its faces, never its internals (user/wm.h and
# the rest). Every break is printed with its file and line; the check fails
# when there is one.
if(NOT ROOT)
  message(FATAL_ERROR "floors.cmake: give -DROOT=<the tree>")
endif()
set(floors include base kernel gdi user controls shell device)
set(breaks 0)
# The headers of the window manager a control may include: its face towards
# the device, what it gives the controls, and the resource template formats.
set(user_faces user/user.h user/control_support.h user/dlgtemplate.h user/template_reader.h)

function(report text)
  message("${text}")
  math(EXPR n "${breaks} + 1")
  set(breaks ${n} PARENT_SCOPE)
endfunction()

# Checks every quoted include of `file`. A device file lies on the floor
# numbered `level` (`floor` its name); a program file has level -1.
function(check file level floor)
  file(RELATIVE_PATH name ${ROOT} ${file})
  get_filename_component(dir ${file} DIRECTORY)
  file(STRINGS ${file} lines)
  set(line 0)
  foreach(text IN LISTS lines)
    math(EXPR line "${line} + 1")
    if(NOT text MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
      continue()
    endif()
    set(header ${CMAKE_MATCH_1})
    set(where "${name}:${line}: includes ${header}")
    if(EXISTS ${dir}/${header} OR EXISTS ${ROOT}/platform/include/${header})
      continue()  # beside the file, or the API
    endif()
    if(level EQUAL -1)
      if(NOT EXISTS ${ROOT}/app/${header})
        report("${where}, which is neither the program's nor the API's")
      elseif(header MATCHES "^shell/" AND NOT name MATCHES "^app/shell/")
        report("${where}, the main window's: a part stands on program/")
      endif()
      continue()
    endif()
    string(REGEX MATCH "^[^/]+" top "${header}")
    list(FIND floors "${top}" headerLevel)
    list(FIND user_faces "${header}" face)
    if(NOT header MATCHES "/" OR NOT EXISTS ${ROOT}/platform/${header})
      if(EXISTS ${ROOT}/app/${header} AND name STREQUAL "platform/device/main.cpp")
        continue()  # the launcher's entry
      elseif(EXISTS ${ROOT}/app/${header})
        report("${where}, a program header")
      else()
        report("${where}, found on no floor")
      endif()
    elseif(floor STREQUAL "include")
      report("${where}: the API includes a device-internal header")
    elseif(headerLevel GREATER level)
      report("${where}, of the higher floor ${top}")
    elseif(floor STREQUAL "controls" AND top STREQUAL "user" AND face EQUAL -1)
      report("${where}, an internal of the window manager")
    endif()
  endforeach()
  set(breaks ${breaks} PARENT_SCOPE)
endfunction()

set(level 0)
foreach(floor IN LISTS floors)
  file(GLOB_RECURSE files ${ROOT}/platform/${floor}/*.h ${ROOT}/platform/${floor}/*.cpp)
  list(SORT files)
  foreach(file IN LISTS files)
    check(${file} ${level} ${floor})
  endforeach()
  math(EXPR level "${level} + 1")
endforeach()

file(GLOB_RECURSE files ${ROOT}/app/*.h ${ROOT}/app/*.cpp)
list(SORT files)
foreach(file IN LISTS files)
  check(${file} -1 program)
endforeach()

if(breaks GREATER 0)
  message(FATAL_ERROR "${breaks} include(s) break the floors")
endif()
message("the floors hold")
