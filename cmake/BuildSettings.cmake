# Build-time settings compiled into build_settings.h. The defaults are
# placeholders under the reserved .invalid domain: a release build passes the
# service's own values with -D. Mirror bases are stored base64 (UTF-8 origin,
# no trailing slash), as the mirror tables keep them.
set(QUORVINEL_API_MIRROR_0_B64 "aHR0cHM6Ly9hcGkucXVvcnZpbmVsLmludmFsaWQ=" CACHE STRING "API mirror 0 (primary-api), base64")
set(QUORVINEL_API_MIRROR_1_B64 "aHR0cHM6Ly9hcGktZmFsbGJhY2stMS5xdW9ydmluZWwuaW52YWxpZA==" CACHE STRING "API mirror 1, base64")
set(QUORVINEL_API_MIRROR_2_B64 "aHR0cHM6Ly9hcGktZmFsbGJhY2stMi5xdW9ydmluZWwuaW52YWxpZA==" CACHE STRING "API mirror 2, base64")
set(QUORVINEL_API_MIRROR_3_B64 "aHR0cHM6Ly9hcGktZmFsbGJhY2stMy5xdW9ydmluZWwuaW52YWxpZA==" CACHE STRING "API mirror 3, base64")
set(QUORVINEL_PLAYER_MIRROR_0_B64 "aHR0cHM6Ly9wbGF5ZXIucXVvcnZpbmVsLmludmFsaWQ=" CACHE STRING "Player mirror 0, base64")
set(QUORVINEL_PLAYER_MIRROR_1_B64 "aHR0cHM6Ly9wbGF5ZXItZmFsbGJhY2stMS5xdW9ydmluZWwuaW52YWxpZA==" CACHE STRING "Player mirror 1, base64")
set(QUORVINEL_PLAYER_MIRROR_2_B64 "aHR0cHM6Ly9wbGF5ZXItZmFsbGJhY2stMi5xdW9ydmluZWwuaW52YWxpZA==" CACHE STRING "Player mirror 2, base64")
set(QUORVINEL_SIGNING_KEY "placeholder-signing-key.invalid" CACHE STRING "Request-signing key")
set(QUORVINEL_SIGNING_KEY_ID "placeholder-kid" CACHE STRING "Request-signing key id")
set(QUORVINEL_KODIK_PARTNER_ID "placeholder-partner.invalid" CACHE STRING "Kodik partner id")
set(QUORVINEL_BUILD_NUMBER "13" CACHE STRING "Build number of this release (the part after + in the version)")
set(QUORVINEL_UPDATE_PUBLIC_KEY_B64 "" CACHE STRING "Ed25519 public key of the update manifests, base64")

configure_file(${PROJECT_SOURCE_DIR}/app/core/build_settings_generated.h.in
               ${PROJECT_BINARY_DIR}/generated/build_settings_generated.h @ONLY)
