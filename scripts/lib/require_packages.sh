# Sourced by the on-demand scripts: stops with the command that installs
# whatever Debian packages of the list are missing.
#   require_packages SCRIPT-NAME PACKAGE...
require_packages() {
    local name="$1"
    shift
    local missing=() package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "$name: missing packages; install them with: bash scripts/setup.sh ${missing[*]}" >&2
        exit 1
    fi
}
