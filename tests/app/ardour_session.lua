-- Drives headless Ardour (ardour7-lua) for the DAW test, one step per run:
--
--   ardour7-lua ardour_session.lua create DIR NAME RATE
--       a new session at RATE with two mono tracks, "lv2" and "vst3", each
--       holding Tambrel in that format as its first plug-in
--   ardour7-lua ardour_session.lua bounce DIR NAME FRAMES TAKE [TRACK:LABEL=VALUE ...]
--       opens the session, sets the controls named by LABEL (the host's names
--       for them, and values as the host has them) of the plug-in on TRACK
--       ("TRACK:host-bypass=1" bypasses it as the host's own switch does),
--       bounces FRAMES frames of each track through its plug-in into region
--       TAKE ("interchange/NAME/audiofiles/TAKE%L.wav" and "%R"), prints
--       each control's value as "value TRACK LABEL VALUE" and saves the session.
--
-- Runs on Ardour's dummy audio back-end: no sound card and no real time.

local command = arg[1]

local function fail(message)
    print("FAILED: " .. message)
    os.exit(1)
end

local function start_engine(rate)
    ARDOUR.config():set_hide_dummy_backend(false)
    local backend = AudioEngine:set_backend("None (Dummy)", "", "")
    if backend:isnil() then fail("Ardour has no dummy back-end") end
    if rate then backend:set_sample_rate(rate) end
    if AudioEngine:start(false) ~= 0 then fail("Ardour's audio engine does not start") end
end

local function plugin_of(session, track_name)
    local route = session:route_by_name(track_name)
    if route:isnil() then fail("the session has no track " .. track_name) end
    local plugin = route:nth_plugin(0)
    if plugin:isnil() then fail("track " .. track_name .. " holds no plug-in") end
    return route:to_track(), plugin
end

local function controls_of(plugin)
    local automatable = plugin:to_automatable()
    local controls = {}
    for parameter in automatable:all_automatable_params():iter() do
        local control = automatable:automation_control(parameter, false)
        controls[#controls + 1] = { label = control:desc().label, control = control }
    end
    return controls
end

local function create(dir, name, rate)
    start_engine(rate)
    local session = create_session(dir, name, rate)
    if not session then fail("Ardour does not create a session in " .. dir) end
    for _, track in ipairs({ { "lv2", "https://tambrel.audio/plugins/tambrel", ARDOUR.PluginType.LV2 },
                             { "vst3", "Tambrel", ARDOUR.PluginType.VST3 } }) do
        local tracks = session:new_audio_track(1, 2, nil, 1, track[1], ARDOUR.PresentationInfo.max_order,
                                               ARDOUR.TrackMode.Normal, true)
        local plugin = ARDOUR.LuaAPI.new_plugin(session, track[2], track[3], "")
        if plugin:isnil() then fail("Ardour does not find Tambrel's " .. track[1] .. " plug-in") end
        if tracks:front():add_processor_by_index(plugin, 0, nil, true) ~= 0 then
            fail("Ardour does not insert Tambrel's " .. track[1] .. " plug-in")
        end
    end
    session:save_state("", false, false, false, false, false)
    close_session()
end

local function bounce(dir, name, frames, take, settings)
    start_engine(nil)
    local session = load_session(dir, name)
    if not session then fail("Ardour does not open the session in " .. dir) end
    for _, track_name in ipairs({ "lv2", "vst3" }) do
        local track, plugin = plugin_of(session, track_name)
        local controls = controls_of(plugin)
        for label, value in pairs(settings[track_name] or {}) do
            -- The host's bypass: LV2 hosts show the plug-in's "Enabled" port.
            if label == "host-bypass" then
                label = track_name == "lv2" and "Enabled" or "Bypass"
                if track_name == "lv2" then value = 1 - value end
            end
            local found = false
            for _, entry in ipairs(controls) do
                if entry.label == label then
                    entry.control:set_value(value, PBD.GroupControlDisposition.NoGroup)
                    found = true
                end
            end
            if not found then fail(track_name .. " has no control " .. label) end
        end
        -- The controls reach the plug-in with the next cycles of the engine,
        -- which must have run before the bounce for it to start settled.
        ARDOUR.LuaAPI.usleep(500000)
        local region = track:bounce_range(0, frames, ARDOUR.InterThreadInfo(), plugin, true, track_name .. "-" .. take)
        if region:isnil() then fail("Ardour does not bounce track " .. track_name) end
        for _, entry in ipairs(controls) do
            print(string.format("value %s %s %.9g", track_name, entry.label, entry.control:get_value()))
        end
    end
    session:save_state("", false, false, false, false, false)
    close_session()
end

if command == "create" and #arg == 4 then
    create(arg[2], arg[3], tonumber(arg[4]))
elseif command == "bounce" and #arg >= 5 then
    local settings = {}
    for i = 6, #arg do
        local track, label, value = string.match(arg[i], "^(%w+):(.+)=([^=]+)$")
        if not label then fail("not TRACK:LABEL=VALUE: " .. arg[i]) end
        settings[track] = settings[track] or {}
        settings[track][label] = tonumber(value)
    end
    bounce(arg[2], arg[3], tonumber(arg[4]), arg[5], settings)
else
    fail("usage: create DIR NAME RATE | bounce DIR NAME FRAMES TAKE [TRACK:LABEL=VALUE ...]")
end
