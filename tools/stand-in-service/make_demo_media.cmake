# Makes the stand-in's demo pictures and episodes with ffmpeg (cmake -P):
#   FFMPEG, FONT, TITLES (catalog/titles.json), OUT (folder), STAMP (file).
# OUT/fotos: per catalogue title a poster "title-<id>.png" and two
# screenshots "shot-<id>-1.png", "shot-<id>-2.png", each with its name drawn.
# OUT/media: episodes 1-4 as HLS ("ep<n>/master.m3u8": 360p and 180p, 20 s,
# 4 s segments, one colour per episode with its number, a clock and a tone),
# episodes 1-2 again with AES-128 segments ("aes-ep<n>/", key "key.bin"),
# and one 20 s MP4 ("film.mp4").
cmake_minimum_required(VERSION 3.20)

foreach(var FFMPEG FONT TITLES OUT STAMP)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "make_demo_media.cmake needs -D${var}=...")
  endif()
endforeach()

set(work ${OUT}/work)
file(MAKE_DIRECTORY ${OUT}/fotos ${OUT}/media ${work})

function(run_ffmpeg)
  execute_process(COMMAND ${FFMPEG} -hide_banner -loglevel error -nostdin -y ${ARGN}
    WORKING_DIRECTORY ${work} RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "ffmpeg failed (${rc}): ${err}${out}\n  ffmpeg ${ARGN}")
  endif()
endfunction()

# drawtext with its text read from a file, so any name needs no escaping.
function(text_filter out file size x y)
  set(${out} "drawtext=fontfile=${FONT}:textfile=${file}:fontsize=${size}:fontcolor=white:line_spacing=6:x=${x}:y=${y}:shadowcolor=black@0.6:shadowx=2:shadowy=2" PARENT_SCOPE)
endfunction()

# A name broken into lines of about `width` bytes at spaces.
function(wrap_words out text width)
  string(REPLACE " " ";" words "${text}")
  set(lines "")
  set(line "")
  foreach(word IN LISTS words)
    if(line STREQUAL "")
      set(line "${word}")
    else()
      string(LENGTH "${line} ${word}" len)
      if(len GREATER width)
        string(APPEND lines "${line}\n")
        set(line "${word}")
      else()
        set(line "${line} ${word}")
      endif()
    endif()
  endforeach()
  set(${out} "${lines}${line}" PARENT_SCOPE)
endfunction()

# --- Posters and screenshots ---------------------------------------------
set(colours 0x2E4A7D 0x7D2E4A 0x2E7D5B 0x7D5B2E 0x5B2E7D 0x2E6F7D 0x7D3B2E 0x4A7D2E)
file(READ ${TITLES} titles_json)
string(JSON count LENGTH "${titles_json}" titles)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON id GET "${titles_json}" titles ${i} id)
  string(JSON name GET "${titles_json}" titles ${i} title)
  math(EXPR c "${id} % 8")
  list(GET colours ${c} colour)
  wrap_words(wrapped "${name}" 22)
  file(WRITE ${work}/name-${id}.txt "${wrapped}")
  file(WRITE ${work}/shot1-${id}.txt "${name}\nкадр 1")
  file(WRITE ${work}/shot2-${id}.txt "${name}\nкадр 2")
  text_filter(poster_text name-${id}.txt 22 "(w-tw)/2" "h-th-28")
  text_filter(shot1_text shot1-${id}.txt 18 "20" "h-th-20")
  text_filter(shot2_text shot2-${id}.txt 18 "20" "20")
  # The graph goes through a file: CMake would split its ";" into arguments.
  file(WRITE ${work}/graph-${id}.txt
    "[0:v]drawbox=x=20:y=20:w=200:h=200:color=white@0.18:t=fill,${poster_text}[p];"
    "[1:v]split[a][b];[a]${shot1_text}[s1];[b]hflip,${shot2_text}[s2]")
  run_ffmpeg(
    -f lavfi -i "gradients=size=240x340:c0=${colour}:c1=0x101018:x0=0:y0=0:x1=0:y1=340:duration=1:rate=1"
    -f lavfi -i "gradients=size=320x180:c0=${colour}:c1=0xD0D0E0:duration=1:rate=1"
    -filter_complex_script graph-${id}.txt
    -map "[p]" -frames:v 1 ${OUT}/fotos/title-${id}.png
    -map "[s1]" -frames:v 1 ${OUT}/fotos/shot-${id}-1.png
    -map "[s2]" -frames:v 1 ${OUT}/fotos/shot-${id}-2.png)
endforeach()

# --- Episodes ---------------------------------------------------------------
# One colour per episode: a player test reads it back from the picture.
set(episode_colours 0xC03030 0x30A040 0x3050C0 0xC08020)
file(WRITE ${work}/clock.txt "%{pts:hms}")
file(WRITE ${work}/brand.txt "Quorvinel · демо")
text_filter(clock_text clock.txt 22 "w-tw-12" "h-th-12")
text_filter(brand_text brand.txt 20 "(w-tw)/2" "h/2+24")

function(encode_variant folder colour number size kbps)
  file(MAKE_DIRECTORY ${OUT}/media/${folder})
  text_filter(number_text number-${number}.txt 56 "(w-tw)/2" "h/2-th-4")
  run_ffmpeg(
    -f lavfi -i "color=c=${colour}:size=640x360:rate=15:duration=20"
    -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=20"
    -vf "${number_text},${brand_text},${clock_text},scale=${size}"
    -c:v libx264 -preset ultrafast -pix_fmt yuv420p -b:v ${kbps}k -g 30 -keyint_min 30 -sc_threshold 0
    -c:a aac -b:a 48k -shortest ${ARGN}
    -f hls -hls_time 4 -hls_playlist_type vod
    -hls_segment_filename ${OUT}/media/${folder}/seg%d.ts ${OUT}/media/${folder}/index.m3u8)
endfunction()

function(write_master folder)
  file(WRITE ${OUT}/media/${folder}/master.m3u8
    "#EXTM3U\n#EXT-X-VERSION:3\n"
    "#EXT-X-STREAM-INF:BANDWIDTH=700000,RESOLUTION=640x360\n360/index.m3u8\n"
    "#EXT-X-STREAM-INF:BANDWIDTH=250000,RESOLUTION=320x180\n180/index.m3u8\n")
endfunction()

# A 16-byte key of printable bytes; the AES folders serve it as key.bin.
file(WRITE ${work}/key.bin "qvdemo-aes-key16")
foreach(n RANGE 1 4)
  math(EXPR k "${n} - 1")
  list(GET episode_colours ${k} colour)
  file(WRITE ${work}/number-${n}.txt "Серия ${n}")
  encode_variant(ep${n}/360 ${colour} ${n} 640x360 600)
  encode_variant(ep${n}/180 ${colour} ${n} 320x180 200)
  write_master(ep${n})
  if(n LESS_EQUAL 2)
    foreach(q 360 180)
      file(MAKE_DIRECTORY ${OUT}/media/aes-ep${n}/${q})
      file(COPY ${work}/key.bin DESTINATION ${OUT}/media/aes-ep${n}/${q})
      file(WRITE ${work}/keyinfo-${n}-${q}.txt "key.bin\n${work}/key.bin\n")
    endforeach()
    encode_variant(aes-ep${n}/360 ${colour} ${n} 640x360 600 -hls_key_info_file keyinfo-${n}-360.txt)
    encode_variant(aes-ep${n}/180 ${colour} ${n} 320x180 200 -hls_key_info_file keyinfo-${n}-180.txt)
    write_master(aes-ep${n})
  endif()
endforeach()

file(WRITE ${work}/number-film.txt "Фильм")
text_filter(film_text number-film.txt 56 "(w-tw)/2" "h/2-th-4")
run_ffmpeg(
  -f lavfi -i "color=c=0x8030A0:size=640x360:rate=15:duration=20"
  -f lavfi -i "sine=frequency=330:sample_rate=44100:duration=20"
  -vf "${film_text},${brand_text},${clock_text}"
  -c:v libx264 -preset ultrafast -pix_fmt yuv420p -b:v 600k -g 30 -c:a aac -b:a 48k -shortest
  -movflags +faststart ${OUT}/media/film.mp4)

file(WRITE ${STAMP} "demo media v1\n")
