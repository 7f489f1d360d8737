# Shell helpers for check scripts that run inside scripts/netns and read what the simulated
# devices ended up with. Source it; it needs SKARVEL_SIM_STATE and SKARVEL_SIM_PID.

# The whole state, rewritten on request, without what every request changes (logs, counters,
# the clock): two calls compare equal when no device changed in between.
settled() { kill -USR1 "$SKARVEL_SIM_PID"; sleep 0.3; python3 - "$SKARVEL_SIM_STATE" <<'PY'
import json, sys
def strip(v):
    if isinstance(v, dict):
        return {k: strip(x) for k, x in v.items() if k not in ("log", "requests", "elapsed_ms", "faults")}
    if isinstance(v, list):
        return [strip(x) for x in v]
    return v
print(json.dumps(strip(json.load(open(sys.argv[1]))), sort_keys=True, indent=1))
PY
}

# rec ID EXPR: EXPR (Python) over the recorder ID's state as `r`.
rec() { python3 -c "import json,sys; s=json.load(open('$SKARVEL_SIM_STATE')); \
r=[r for r in s['recorders'] if r['id']==sys.argv[1]][0]; print(eval(sys.argv[2]))" "$@"; }
