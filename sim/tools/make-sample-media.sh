#!/usr/bin/env bash
# Draws the sample handset's user files from scratch: pictures and photos (ImageMagick),
# ringtones (MIDI written byte by byte, silent MP3 frames) and two small Java games (a jar
# holding a manifest, and its descriptor). All of it is this project's own artwork.
# Run from anywhere; writes into sim/sample/app3/. Then run make-sample.sh for the stores.
set -euo pipefail
out="$(cd "$(dirname "$0")/.." && pwd)/sample/app3"
mkdir -p "$out"/{picture,photo,melody,mp3,java_dl}
export TZ=UTC
font=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc

# --- pictures -------------------------------------------------------------------------
convert -size 128x128 radial-gradient:'#fff7d6-#f08a24' \
        -fill '#c0392b' -draw 'circle 64,64 64,30' -fill '#fdfefe' -draw 'circle 64,64 64,52' \
        -strip -quality 85 "$out/picture/sun.jpg"
convert -size 128x160 gradient:'#0b1d3a-#3a6ea5' -fill white \
        -draw 'point 20,30 point 90,18 point 110,70 point 45,95 point 70,40 point 15,130 point 100,140' \
        -fill '#f4d03f' -draw 'circle 96,36 96,26' -strip BMP3:"$out/picture/night.bmp"
convert -size 96x96 xc:'#e8f8f5' -fill '#1e8449' -draw 'polygon 48,8 88,88 8,88' \
        -fill '#7dcea0' -draw 'polygon 48,30 72,80 24,80' -strip "$out/picture/hill.gif"
convert -size 128x128 xc:'#c0392b' -font "$font" -pointsize 64 -fill '#f7dc6f' -gravity center \
        -annotate +0+0 '福' -strip -quality 85 "$out/picture/福.jpg"
# --- photos ---------------------------------------------------------------------------
convert -size 176x144 gradient:'#87ceeb-#2e86c1' -fill '#27ae60' -draw 'rectangle 0,100 176,144' \
        -fill '#784212' -draw 'rectangle 120,60 130,100' -fill '#229954' -draw 'circle 125,55 125,35' \
        -strip -quality 80 "$out/photo/IMG0001.jpg"
convert -size 176x144 plasma:fractal -seed 7 -blur 0x2 -strip -quality 80 "$out/photo/IMG0002.jpg" 2>/dev/null ||
    convert -size 176x144 gradient:'#f5b041-#6c3483' -strip -quality 80 "$out/photo/IMG0002.jpg"
convert -size 176x144 xc:'#fdebd0' -fill '#e74c3c' -draw 'roundrectangle 30,30 146,114 12,12' \
        -font "$font" -pointsize 28 -fill white -gravity center -annotate +0+0 '生日快乐' \
        -strip -quality 80 "$out/photo/生日.jpg"

# --- ringtones ------------------------------------------------------------------------
# A type-0 MIDI file: one track, 96 ticks a quarter note, one program, notes given as
# "pitch ticks" pairs.
midi() {
    local file=$1 program=$2; shift 2
    local track="00FF510307A120"                                  # tempo 500,000 us a quarter
    track+=$(printf '00C0%02X' "$program")
    while [ $# -gt 0 ]; do
        local pitch=$1 ticks=$2; shift 2
        track+=$(printf '0090%02X64' "$pitch")
        track+=$(printf '%02X80%02X00' "$ticks" "$pitch")          # ticks < 128: one-byte delta
    done
    track+="00FF2F00"
    local length=$(( ${#track} / 2 ))
    printf '4D546864000000060000000100604D54726B%08X%s' "$length" "$track" | xxd -r -p > "$file"
}
# "Twinkle, twinkle" (a traditional tune) and a doorbell.
midi "$out/melody/小星星.mid" 0  60 96 60 96 67 96 67 96 69 96 69 96 67 127 65 96 65 96 64 96 64 96 62 96 62 96 60 127
midi "$out/melody/doorbell.mid" 11  76 96 72 127 76 96 72 127

# Silent MPEG-1 layer III frames (128 kbit/s, 44.1 kHz, 417 bytes each).
mp3() {
    local file=$1 frames=$2
    : > "$file"
    for _ in $(seq "$frames"); do
        { printf '\xff\xfb\x90\x64'; head -c 413 /dev/zero; } >> "$file"
    done
}
mp3 "$out/mp3/morning.mp3" 12
mp3 "$out/mp3/夜曲.mp3" 8

# --- games ----------------------------------------------------------------------------
game() {
    local jar=$1 name=$2 class=$3
    local work; work=$(mktemp -d)
    mkdir -p "$work/META-INF"
    printf 'Manifest-Version: 1.0\r\nMIDlet-1: %s, , %s\r\nMIDlet-Name: %s\r\nMIDlet-Vendor: Corvane Samples\r\nMIDlet-Version: 1.0\r\nMicroEdition-Configuration: CLDC-1.0\r\nMicroEdition-Profile: MIDP-2.0\r\n' \
        "$name" "$class" "$name" > "$work/META-INF/MANIFEST.MF"
    printf '%s - a sample game for the simulated handset.\n' "$name" > "$work/readme.txt"
    find "$work" -exec touch -d '2026-01-01 00:00:00' {} +
    rm -f "$out/java_dl/$jar.jar"
    (cd "$work" && zip -q -X -r "$out/java_dl/$jar.jar" META-INF readme.txt)
    rm -rf "$work"
    local size; size=$(stat -c %s "$out/java_dl/$jar.jar")
    printf 'MIDlet-1: %s, , %s\r\nMIDlet-Jar-Size: %s\r\nMIDlet-Jar-URL: %s.jar\r\nMIDlet-Name: %s\r\nMIDlet-Vendor: Corvane Samples\r\nMIDlet-Version: 1.0\r\n' \
        "$name" "$class" "$size" "$jar" "$name" > "$out/java_dl/$jar.jad"
}
game snake Snake com.corvane.games.Snake
game blocks Blocks com.corvane.games.Blocks
echo "media written to $out"
