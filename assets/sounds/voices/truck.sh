#!/usr/bin/env bash
# Spoken name of a vehicle on the selection row.
. "$(dirname "$0")/../lib/common.sh"
. "$SOUNDS_DIR/lib/voice.sh"
say "Truck"
