#!/usr/bin/env bash
# Makes the check-in voice prompts in resources/sound once; the WAV files are committed and the build copies
# them into sound/ beside the program. Needs espeak-ng and sox (not needed to build or run the program).
set -euo pipefail
cd "$(dirname "$0")/.."
out=resources/sound
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

declare -A prompts=(
  [NO1]="잔여 횟수가 없습니다."
  [NO2]="오늘은 이미 이용하셨습니다."
  [NO3]="이용할 수 없는 기간입니다."
  [NO4]="이용할 수 없는 시간입니다."
  [NO5]="이용하실 수 없는 요일입니다."
  [OK]="환영합니다."
  [NO6]="라카 기간이 만료되었습니다."
)

for name in "${!prompts[@]}"; do
  espeak-ng -v ko -s 150 -w "$tmp/$name.wav" "${prompts[$name]}"
  # 16-bit mono at 22.05 kHz plays everywhere; the level is brought up to just under full scale.
  sox "$tmp/$name.wav" -r 22050 -c 1 -b 16 "$out/$name.wav" norm -1
done
ls -l "$out"
