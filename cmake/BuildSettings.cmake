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
# The key may instead be given in pieces (a CMake list) that are joined at run
# time; when set they take the place of QUORVINEL_SIGNING_KEY. The key id is
# always derived from the key, so it has no setting of its own.
set(QUORVINEL_SIGNING_KEY_PIECES "" CACHE STRING "Request-signing key in pieces, ;-separated")
# Host names of the service's web site (five domains) and its API domain, for
# moving links onto the default API base.
set(QUORVINEL_SITE_DOMAINS "quorvinel-site.invalid;quorvinel-old.invalid;quorvinel-club.invalid;quorvinel-tv.invalid;quorvinel-online.invalid" CACHE STRING "Web site domains of the service, ;-separated")
set(QUORVINEL_API_DOMAIN "quorvinel.invalid" CACHE STRING "API domain of the service (its api. host is the primary API mirror)")
set(QUORVINEL_KODIK_PARTNER_ID "placeholder-partner.invalid" CACHE STRING "Kodik partner id")
# The voice-over player service: lower-case host names whose hosts (and
# subdomains) count as player hosts (;-separated), the domain used when a
# link has no usable host, and the first label of the wrapper page's host.
set(QUORVINEL_KODIK_HOST_FRAGMENTS "kodik-player.invalid" CACHE STRING "Voice-over player host names, ;-separated")
set(QUORVINEL_KODIK_DEFAULT_DOMAIN "kodik-player.invalid" CACHE STRING "Voice-over player default domain")
set(QUORVINEL_KODIK_WRAPPER_LABEL "kodik-wrapper.invalid" CACHE STRING "First label of the voice-over wrapper page's host")
set(QUORVINEL_BUILD_NUMBER "13" CACHE STRING "Build number of this release (the part after + in the version)")
set(QUORVINEL_UPDATE_PUBLIC_KEY_B64 "" CACHE STRING "Ed25519 public key of the update manifests, base64")
# The service's community channels and the app's information page, shown on
# the wide dashboard (the program only opens or copies them).
set(QUORVINEL_COMMUNITY_NEWS_LINK "https://t.me.invalid/quorvinel_news" CACHE STRING "Main news channel link")
set(QUORVINEL_COMMUNITY_WINDOWS_LINK "https://t.me.invalid/quorvinel_windows" CACHE STRING "Windows builds channel link")
set(QUORVINEL_COMMUNITY_ANDROID_LINK "https://t.me.invalid/quorvinel_android" CACHE STRING "Android packages channel link")
set(QUORVINEL_COMMUNITY_SHORT_VIDEOS_LINK "https://tiktok.invalid/@quorvinel" CACHE STRING "Short videos page link")
set(QUORVINEL_APP_INFO_PAGE_LINK "https://quorvinel-site.invalid/info-1.html" CACHE STRING "The app's information page")
# The support section's channel and the donation sheet's four pages.
set(QUORVINEL_SUPPORT_TELEGRAM_LINK "https://t.me.invalid/quorvinel" CACHE STRING "The project's Telegram channel")
set(QUORVINEL_DONATE_VK_LINK "https://vk.invalid/app-quorvinel" CACHE STRING "The project's VK mini-app page")
set(QUORVINEL_DONATE_BOOSTY_LINK "https://boosty.invalid/quorvinel" CACHE STRING "The project's Boosty page")
set(QUORVINEL_DONATE_PATREON_LINK "https://patreon.invalid/quorvinel" CACHE STRING "The project's Patreon page")
set(QUORVINEL_DONATE_WEB_LINK "https://quorvinel-site.invalid/donate" CACHE STRING "The project's donation page")
# The TV support dialog: the support mailbox, the support account's user id
# and the web-mail compose page tried when no mail app opens.
set(QUORVINEL_SUPPORT_EMAIL "support@quorvinel.invalid" CACHE STRING "The support mail address")
set(QUORVINEL_SUPPORT_ACCOUNT_ID "1" CACHE STRING "The support account's user id")
set(QUORVINEL_WEB_MAIL_COMPOSE_PAGE "https://mail.invalid/mail/" CACHE STRING "Web-mail compose page (no query)")
# The outside document viewer a PDF attachment opens in when the system has
# no handler for it.
set(QUORVINEL_DOCUMENT_VIEWER_HOST "document-viewer.invalid" CACHE STRING "Host of the outside PDF viewer page")

# Texts go into the generated header inside C string literals.
function(quorvinel_c_escape out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
function(quorvinel_c_literals out)
  set(result "")
  foreach(item IN LISTS ARGN)
    quorvinel_c_escape(item "${item}")
    string(APPEND result "\"${item}\", ")
  endforeach()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()
quorvinel_c_escape(QUORVINEL_SIGNING_KEY_ESCAPED "${QUORVINEL_SIGNING_KEY}")
quorvinel_c_literals(QUORVINEL_SIGNING_KEY_PIECES_LITERALS ${QUORVINEL_SIGNING_KEY_PIECES})
quorvinel_c_literals(QUORVINEL_SITE_DOMAINS_LITERALS ${QUORVINEL_SITE_DOMAINS})
quorvinel_c_literals(QUORVINEL_KODIK_HOST_FRAGMENTS_LITERALS ${QUORVINEL_KODIK_HOST_FRAGMENTS})

configure_file(${PROJECT_SOURCE_DIR}/app/core/build_settings_generated.h.in
               ${PROJECT_BINARY_DIR}/generated/build_settings_generated.h @ONLY)
