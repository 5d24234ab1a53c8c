#!/usr/bin/env python3
"""Fails when a file includes a header of a higher layer, when two folders
include each other (directly or round a loop), or when a layer below the
face includes one of JUCE's GUI modules.

The layers, lowest first, and the folders each holds, are the table below;
the build links them the same way (source/CMakeLists.txt)."""
import os
import re
import sys

LAYERS = [
    ("dsp", ["source/dsp"]),
    ("io", ["source/io"]),
    ("model", ["source/model/nam", "source/model/dsp", "source/model/resources"]),
    ("engine", ["source/engine"]),
    ("app", ["source/app", "source/recorder", "source/capture"]),
    ("tools", ["tools/common", "tools/render", "tools/capture"]),
    ("ui", ["source/ui", "source/editor"]),
    ("plugin", ["source/plugin", "tools/snapshot"]),
]
# JUCE modules a layer may not include itself (what they include is theirs).
GUI_MODULES = ("juce_gui_basics", "juce_gui_extra", "juce_audio_utils", "juce_opengl", "juce_audio_plugin_client")
FORBIDDEN = {
    "dsp": GUI_MODULES + ("juce_audio_processors", "juce_audio_devices"),
    "io": GUI_MODULES + ("juce_audio_processors", "juce_audio_devices"),
    "model": GUI_MODULES + ("juce_audio_processors", "juce_audio_devices"),
    "engine": GUI_MODULES,
    "app": GUI_MODULES,
    "tools": GUI_MODULES,
}

RANK = {}
LAYER_OF = {}
for rank, (layer, folders) in enumerate(LAYERS):
    for folder in folders:
        RANK[folder] = rank
        LAYER_OF[folder] = layer

QUOTED = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
ANGLED = re.compile(r'^\s*#\s*include\s+<([^>/]+)/', re.M)


def folder_of(path):
    best = None
    for folder in RANK:
        if path.startswith(folder + "/") and (best is None or len(folder) > len(best)):
            best = folder
    return best


def resolve(root, including_file, name):
    # The tools' own folders are on their include path too.
    tool_folders = [os.path.join("tools", d) for d in ("common", "render", "capture")]
    for candidate in [os.path.join(os.path.dirname(including_file), name),
                      os.path.join("source", name),
                      os.path.join("tools", name)] + [os.path.join(d, name) for d in tool_folders]:
        if os.path.isfile(os.path.join(root, candidate)):
            return os.path.normpath(candidate)
    return None


def check(root):
    faults = []
    edges = {}
    for top in ("source", "tools"):
        for directory, _, names in os.walk(os.path.join(root, top)):
            for name in sorted(names):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.relpath(os.path.join(directory, name), root)
                own = folder_of(path)
                if own is None:
                    faults.append(f"{path}: its folder belongs to no layer")
                    continue
                with open(os.path.join(root, path), encoding="utf-8") as f:
                    text = f.read()
                for include in QUOTED.findall(text):
                    target = resolve(root, path, include)
                    if target is None:
                        continue
                    other = folder_of(target)
                    if other is None or other == own:
                        continue
                    edges.setdefault(own, set()).add(other)
                    if RANK[other] > RANK[own]:
                        faults.append(f"{path}: includes {include}, of the higher layer {LAYER_OF[other]} "
                                      f"(this file is in {LAYER_OF[own]})")
                for module in ANGLED.findall(text):
                    if module in FORBIDDEN.get(LAYER_OF[own], ()):
                        faults.append(f"{path}: includes JUCE's {module}, which the {LAYER_OF[own]} layer may not use")

    # Folders of one layer may use each other, one way only.
    state = {}

    def visit(folder, trail):
        state[folder] = "open"
        for other in sorted(edges.get(folder, ())):
            if state.get(other) == "open":
                loop = trail[trail.index(other):] + [other]
                faults.append("folders include each other: " + " -> ".join(loop))
            elif other not in state:
                visit(other, trail + [other])
        state[folder] = "done"

    for folder in sorted(edges):
        if folder not in state:
            visit(folder, [folder])
    return faults


if __name__ == "__main__":
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    faults = check(os.path.abspath(root))
    for fault in faults:
        print(fault)
    print(f"{len(faults)} layering fault(s)" if faults else "layers: every include points down or sideways, no loops")
    sys.exit(1 if faults else 0)
