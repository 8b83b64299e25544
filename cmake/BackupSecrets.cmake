# The build's backup key text and backup salt text. Backups can be read only by builds that
# share both, so they are settings of the build and never part of the source. They come, in
# this order, from the cache variables MIRROWEN_BACKUP_KEY_TEXT and MIRROWEN_BACKUP_SALT_TEXT
# (-D...), from environment variables of the same names, or from the file named by
# MIRROWEN_BACKUP_SECRETS_FILE (kept outside the repository: the key text on the first line,
# the salt text on the second). A build given none makes its own random pair once. The pair
# in use is kept in the build folder so that a later configure without the settings keeps it.
# The values are never printed.
set(MIRROWEN_BACKUP_KEY_TEXT "" CACHE STRING "Backup key text: 64 lower-case hexadecimal digits")
set(MIRROWEN_BACKUP_SALT_TEXT "" CACHE STRING "Backup salt text: a short text")
set(MIRROWEN_BACKUP_SECRETS_FILE "" CACHE FILEPATH "File holding the backup key text and salt text, one a line")
mark_as_advanced(MIRROWEN_BACKUP_KEY_TEXT MIRROWEN_BACKUP_SALT_TEXT)

set(_mw_kept "${PROJECT_BINARY_DIR}/backup-secrets.txt")

# Splits "first\nsecond[\n]" without list handling, so any character but a line end survives.
function(_mw_split_two_lines text out_first out_second)
  string(REPLACE "\r" "" text "${text}")
  string(FIND "${text}" "\n" nl)
  if(nl LESS 0)
    set(${out_first} "" PARENT_SCOPE)
    set(${out_second} "" PARENT_SCOPE)
    return()
  endif()
  string(SUBSTRING "${text}" 0 ${nl} first)
  math(EXPR rest "${nl} + 1")
  string(SUBSTRING "${text}" ${rest} -1 second)
  string(FIND "${second}" "\n" nl)
  if(nl GREATER_EQUAL 0)
    string(SUBSTRING "${second}" 0 ${nl} second)
  endif()
  set(${out_first} "${first}" PARENT_SCOPE)
  set(${out_second} "${second}" PARENT_SCOPE)
endfunction()

set(_mw_key "${MIRROWEN_BACKUP_KEY_TEXT}")
set(_mw_salt "${MIRROWEN_BACKUP_SALT_TEXT}")
if(_mw_key STREQUAL "" AND DEFINED ENV{MIRROWEN_BACKUP_KEY_TEXT})
  set(_mw_key "$ENV{MIRROWEN_BACKUP_KEY_TEXT}")
endif()
if(_mw_salt STREQUAL "" AND DEFINED ENV{MIRROWEN_BACKUP_SALT_TEXT})
  set(_mw_salt "$ENV{MIRROWEN_BACKUP_SALT_TEXT}")
endif()
if(_mw_key STREQUAL "" AND _mw_salt STREQUAL "" AND NOT MIRROWEN_BACKUP_SECRETS_FILE STREQUAL "")
  if(NOT EXISTS "${MIRROWEN_BACKUP_SECRETS_FILE}")
    message(FATAL_ERROR "MIRROWEN_BACKUP_SECRETS_FILE names a file that does not exist.")
  endif()
  file(READ "${MIRROWEN_BACKUP_SECRETS_FILE}" _mw_text)
  _mw_split_two_lines("${_mw_text}" _mw_key _mw_salt)
endif()
if(_mw_key STREQUAL "" AND _mw_salt STREQUAL "" AND EXISTS "${_mw_kept}")
  file(READ "${_mw_kept}" _mw_text)
  _mw_split_two_lines("${_mw_text}" _mw_key _mw_salt)
endif()
if(_mw_key STREQUAL "" AND _mw_salt STREQUAL "")
  message(STATUS "No backup key settings given: this build makes its own (its backups open only in this build folder's builds)")
  file(READ /dev/urandom _mw_key LIMIT 32 HEX)
  file(READ /dev/urandom _mw_salt LIMIT 8 HEX)
  set(_mw_salt "mirrowen-${_mw_salt}")
endif()
unset(_mw_text)

if(NOT _mw_key MATCHES "^[0-9a-f]+$")
  message(FATAL_ERROR "The backup key text must be 64 lower-case hexadecimal digits.")
endif()
string(LENGTH "${_mw_key}" _mw_len)
if(NOT _mw_len EQUAL 64)
  message(FATAL_ERROR "The backup key text must be 64 lower-case hexadecimal digits.")
endif()
if(_mw_salt STREQUAL "" OR _mw_salt MATCHES "[\r\n]")
  message(FATAL_ERROR "The backup salt text must be a non-empty text on one line.")
endif()

file(CONFIGURE OUTPUT "${_mw_kept}" CONTENT "${_mw_key}\n${_mw_salt}\n")
file(CHMOD "${_mw_kept}" PERMISSIONS OWNER_READ OWNER_WRITE)

# Every byte as a \x escape, so that no character of the salt can end the C++ literal.
string(HEX "${_mw_key}" _mw_key_hex)
string(HEX "${_mw_salt}" _mw_salt_hex)
string(REGEX REPLACE "(..)" "\\\\x\\1" MW_BACKUP_KEY_LITERAL "${_mw_key_hex}")
string(REGEX REPLACE "(..)" "\\\\x\\1" MW_BACKUP_SALT_LITERAL "${_mw_salt_hex}")
set(_mw_header "${PROJECT_BINARY_DIR}/generated/BackupBuildSecrets.h")
file(CONFIGURE OUTPUT "${_mw_header}" @ONLY CONTENT
"#pragma once
// Generated at configure time from the build's backup settings. Never commit or share it.
namespace mw::buildsecrets {
inline constexpr char kBackupKeyText[] = \"@MW_BACKUP_KEY_LITERAL@\";
inline constexpr char kBackupSaltText[] = \"@MW_BACKUP_SALT_LITERAL@\";
}  // namespace mw::buildsecrets
")
file(CHMOD "${_mw_header}" PERMISSIONS OWNER_READ OWNER_WRITE)
target_include_directories(mirrowen_core_db PRIVATE "${PROJECT_BINARY_DIR}/generated")
unset(_mw_key)
unset(_mw_salt)
unset(_mw_key_hex)
unset(_mw_salt_hex)
unset(MW_BACKUP_KEY_LITERAL)
unset(MW_BACKUP_SALT_LITERAL)
