"""A small Standard MIDI File writer: one track (format 0), one channel.

Notes are given in seconds; the file runs at 120 beats per minute with 480
ticks per beat, so a tick is 1/960 s, fine enough for strums and humanised
timing.
"""
import struct

TICKS_PER_BEAT = 480
MICROSECONDS_PER_BEAT = 500_000
TICKS_PER_SECOND = TICKS_PER_BEAT * 1_000_000 // MICROSECONDS_PER_BEAT

CONTROL_VOLUME = 7
CONTROL_PAN = 10
CONTROL_REVERB_SEND = 91
CONTROL_CHORUS_SEND = 93


def variable_length(value):
    """The SMF variable-length quantity: 7 bits a byte, high bit set on all but the last."""
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


def midi_file_bytes(notes, program, tail_seconds=1.5, channel=0):
    """notes: (start_s, duration_s, note, velocity) tuples. Returns the file's bytes.

    The track sets the program, full-ish volume, centre pan and no reverb or
    chorus send, then plays the notes; it ends tail_seconds after the last
    note off so the synthesiser renders the release."""
    events = []   # (tick, order, bytes): note offs sort before note ons at the same tick
    for start, duration, note, velocity in notes:
        on = round(start * TICKS_PER_SECOND)
        off = max(on + 1, round((start + duration) * TICKS_PER_SECOND))
        events.append((on, 1, bytes([0x90 | channel, note, velocity])))
        events.append((off, 0, bytes([0x80 | channel, note, 0])))
    events.sort(key=lambda e: (e[0], e[1], e[2]))

    setup = [
        bytes([0xFF, 0x51, 0x03]) + MICROSECONDS_PER_BEAT.to_bytes(3, "big"),
        bytes([0xC0 | channel, program]),
        bytes([0xB0 | channel, CONTROL_VOLUME, 100]),
        bytes([0xB0 | channel, CONTROL_PAN, 64]),
        bytes([0xB0 | channel, CONTROL_REVERB_SEND, 0]),
        bytes([0xB0 | channel, CONTROL_CHORUS_SEND, 0]),
    ]
    track = b"".join(variable_length(0) + event for event in setup)
    now = 0
    for tick, _, event in events:
        track += variable_length(tick - now) + event
        now = tick
    track += variable_length(round(tail_seconds * TICKS_PER_SECOND)) + bytes([0xFF, 0x2F, 0x00])

    header = b"MThd" + struct.pack(">IHHH", 6, 0, 1, TICKS_PER_BEAT)
    return header + b"MTrk" + struct.pack(">I", len(track)) + track
