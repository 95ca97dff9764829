#!/usr/bin/env bash
# Makes the daily wheel's placeholder sounds under assets/sounds: the tick
# (16-bit PCM WAV, mono) and the three result sounds (MP3). Run again only
# to change them; the files are kept in the repository.
set -euo pipefail
cd "$(dirname "$0")/.."
out=assets/sounds
mkdir -p "$out"
ff() { ffmpeg -hide_banner -loglevel error -nostdin -y "$@"; }
# A 25 ms click: a 2.4 kHz burst with a fast decay.
ff -f lavfi -i "sine=frequency=2400:sample_rate=44100:duration=0.025" -af "afade=t=out:st=0:d=0.025" \
   -ac 1 -c:a pcm_s16le -map_metadata -1 -fflags +bitexact -flags:a +bitexact "$out/daily_wheel_spin_tick.wav"
# Result sounds: a short rising figure each, longer for the jackpot.
ff -f lavfi -i "sine=frequency=660:duration=0.5" -af "afade=t=out:st=0.3:d=0.2" -c:a libmp3lame -b:a 64k "$out/daily_wheel_xp_win.mp3"
ff -f lavfi -i "sine=frequency=880:duration=0.7" -af "afade=t=out:st=0.4:d=0.3" -c:a libmp3lame -b:a 64k "$out/daily_wheel_decor_win.mp3"
ff -f lavfi -i "sine=frequency=1046:duration=1.2" -af "afade=t=out:st=0.8:d=0.4" -c:a libmp3lame -b:a 64k "$out/daily_wheel_jackpot_win.mp3"
