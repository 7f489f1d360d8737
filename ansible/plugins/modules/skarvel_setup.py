#!/usr/bin/python
# -*- coding: utf-8 -*-
# Copyright (c) Quenor. All rights reserved.

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r"""
---
module: skarvel_setup
short_description: Set up the KVR-880X recorders a site PC sees, from a plan
description:
  - Runs C(skarvel-cli setup) on the target (the site PC, on the recorders' LAN). It searches the
    LAN for recorders and sets up every one the plan names, in order - admin password, time
    zone, drives, cameras, cloud - skipping whatever a recorder already has as planned.
  - Secrets never go into the plan, onto a command line or into the output. Give them as this
    module's own parameters; they reach C(skarvel-cli) through its environment, and the plan refers
    to them by their variable names (see O(plan_file)).
  - In check mode the command runs with C(--dry-run). It reads what it needs from each recorder and
    reports what it would change; nothing changes on any recorder, camera or on the cloud.
  - The task is V(changed) when any step was done (in check mode, would be done) and V(failed)
    when any step failed or was not run, or when no recorder the plan names answered. The message
    names every failing recorder and step.
version_added: "1.0.0"
author:
  - Quenor (@quenor)
options:
  plan:
    description:
      - The plan's keys as in C(skarvel-cli setup)'s plan files (C(recorders), C(time_zone),
        C(disks), C(cameras), C(cloud)), without any secret.
      - The module adds the secret keys for the parameters given - C(admin_password),
        C(cameras.password) and C(cameras.new_password) (on C(cameras) or on each C(pick) entry that
        sets neither), C(cloud.password) - as references to the environment.
      - Exactly one of O(plan) and O(plan_file) is required.
    type: dict
  plan_file:
    description:
      - >-
        Path on the target of a plan file used as it stands. Its secrets refer to the environment
        variables this module sets, as in C({"env": "SKARVEL_ADMIN_PASSWORD"}); the others are
        C(SKARVEL_CAMERA_PASSWORD), C(SKARVEL_CAMERA_NEW_PASSWORD) and C(SKARVEL_CLOUD_PASSWORD).
        Secrets read from standard input cannot be given through this module.
    type: path
  admin_password:
    description:
      - The recorders' admin password. Set on a recorder that still has the blank one, entered on
        one that has a password. 6 to 31 letters or digits, at least two letters.
    type: str
  camera_password:
    description: The existing admin password of cameras that have one.
    type: str
  camera_new_password:
    description:
      - The password given to cameras that have none yet. 6 to 30 characters without C(/), C(:),
        C(&) or a blank.
    type: str
  cloud_password:
    description: The cloud account's password, for C(cloud.mode) C(sign_in) or C(sign_up).
    type: str
  cli:
    description: The C(skarvel-cli) program; a name is looked up on the target's C(PATH).
    type: str
    default: skarvel-cli
  parallel:
    description: How many recorders are set up at once (1 to 128).
    type: int
    default: 4
notes:
  - The target must be on the recorders' LAN - the search is a UDP broadcast.
  - A run that formats drives can take hours; each step keeps the wizard's own time limits.
seealso:
  - module: skarvel.nvr.skarvel_discover
"""

EXAMPLES = r"""
- name: Set up the depot's recorders
  skarvel.nvr.skarvel_setup:
    plan:
      recorders: {all: true}
      time_zone: {name: Brussels, language: 4}
      disks: {layout: raid1}
      cameras: {all: true}
    admin_password: "{{ vault_depot_admin_password }}"
    camera_new_password: "{{ vault_depot_camera_password }}"
    parallel: 8

- name: Apply a plan file kept on the site PC
  skarvel.nvr.skarvel_setup:
    plan_file: /etc/skarvel/depot.json
    admin_password: "{{ vault_depot_admin_password }}"
"""

RETURN = r"""
report:
  description: The run's report as C(skarvel-cli setup --report) writes it.
  returned: when the command ran
  type: dict
  sample:
    dry_run: false
    exit_status: 0
    recorders:
      - address: 10.77.0.60
        mac: "00:1b:fe:88:00:60"
        steps:
          password: {status: done, why: admin password set}
          time_zone: {status: skipped, why: already zone 24}
failures:
  description: "One line per step that failed or was not run: C(ADDRESS STEP: STATUS: WHY)."
  returned: always
  type: list
  elements: str
done:
  description: One line per step that was done (in check mode, would be done).
  returned: always
  type: list
  elements: str
"""

import json
import os
import shutil
import tempfile

from ansible.module_utils.basic import AnsibleModule

# Parameter -> the environment variable that carries it to skarvel-cli.
SECRET_ENV = {
    "admin_password": "SKARVEL_ADMIN_PASSWORD",
    "camera_password": "SKARVEL_CAMERA_PASSWORD",
    "camera_new_password": "SKARVEL_CAMERA_NEW_PASSWORD",
    "cloud_password": "SKARVEL_CLOUD_PASSWORD",
}
SECRET_KEYS = ("admin_password", "password", "new_password")


def env_ref(param):
    return {"env": SECRET_ENV[param]}


def find_written_secret(value, path=""):
    """The path of a secret written into an inline plan, which the module refuses to pass on."""
    if isinstance(value, dict):
        for key, item in value.items():
            where = path + "." + key if path else key
            if key in SECRET_KEYS and not (isinstance(item, dict) and "env" in item):
                return where
            found = find_written_secret(item, where)
            if found:
                return found
    elif isinstance(value, list):
        for index, item in enumerate(value):
            found = find_written_secret(item, "%s[%d]" % (path, index))
            if found:
                return found
    return None


def complete_plan(plan, params):
    """The inline plan with the secret keys the given parameters fill, as environment references."""
    plan = json.loads(json.dumps(plan))
    if params["admin_password"] is not None:
        plan["admin_password"] = env_ref("admin_password")
    cameras = plan.get("cameras")
    if isinstance(cameras, dict):
        entries = cameras.get("pick") if isinstance(cameras.get("pick"), list) else [cameras]
        for entry in entries:
            if not isinstance(entry, dict) or "password" in entry or "new_password" in entry:
                continue
            if params["camera_password"] is not None:
                entry["password"] = env_ref("camera_password")
            if params["camera_new_password"] is not None:
                entry["new_password"] = env_ref("camera_new_password")
    cloud = plan.get("cloud")
    if isinstance(cloud, dict) and params["cloud_password"] is not None:
        cloud["password"] = env_ref("cloud_password")
    return plan


def step_lines(report, wanted):
    lines = []
    for recorder in report.get("recorders", []):
        who = recorder.get("address") or recorder.get("mac") or "?"
        for step, result in recorder.get("steps", {}).items():
            if result.get("status") in wanted:
                why = result.get("why")
                lines.append("%s %s: %s%s" % (who, step, result["status"], ": " + why if why else ""))
    return lines


def main():
    module = AnsibleModule(
        argument_spec=dict(
            plan=dict(type="dict"),
            plan_file=dict(type="path"),
            admin_password=dict(type="str", no_log=True),
            camera_password=dict(type="str", no_log=True),
            camera_new_password=dict(type="str", no_log=True),
            cloud_password=dict(type="str", no_log=True),
            cli=dict(type="str", default="skarvel-cli"),
            parallel=dict(type="int", default=4),
        ),
        mutually_exclusive=[("plan", "plan_file")],
        required_one_of=[("plan", "plan_file")],
        supports_check_mode=True,
    )
    params = module.params
    if not 1 <= params["parallel"] <= 128:
        module.fail_json(msg="parallel must be 1 to 128", failures=[], done=[])
    cli = params["cli"]
    if os.sep not in cli:
        cli = module.get_bin_path(cli, required=True)

    workdir = tempfile.mkdtemp(prefix="skarvel-setup-")
    try:
        if params["plan"] is not None:
            written = find_written_secret(params["plan"])
            if written:
                module.fail_json(msg="plan: %s holds a secret; give it as this module's parameter"
                                 % written, failures=[], done=[])
            plan_path = os.path.join(workdir, "plan.json")
            fd = os.open(plan_path, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o600)
            with os.fdopen(fd, "w") as plan_out:
                json.dump(complete_plan(params["plan"], params), plan_out, indent=1)
        else:
            plan_path = params["plan_file"]
        report_path = os.path.join(workdir, "report.json")

        command = [cli, "setup", plan_path, "--parallel", str(params["parallel"]),
                   "--report", report_path]
        if module.check_mode:
            command.append("--dry-run")
        secrets = {SECRET_ENV[p]: params[p] for p in SECRET_ENV if params[p] is not None}
        rc, out, err = module.run_command(command, environ_update=secrets)
        try:
            with open(report_path) as report_in:
                report = json.load(report_in)
        except (OSError, ValueError):
            report = None
    finally:
        shutil.rmtree(workdir, ignore_errors=True)

    if report is None:
        module.fail_json(msg="skarvel-cli setup wrote no report (exit status %d): %s"
                         % (rc, (err or out).strip()), rc=rc, failures=[], done=[])

    done = step_lines(report, ("would",) if module.check_mode else ("done",))
    failures = step_lines(report, ("failed", "not_run"))
    result = dict(changed=bool(done), report=report, done=done, failures=failures, rc=rc)
    if rc != 0 or failures:
        if failures:
            msg = "%d step(s) failed or did not run: %s" % (len(failures), "; ".join(failures))
        else:
            msg = report.get("error") or (err or out).strip() or "skarvel-cli setup failed"
        module.fail_json(msg=msg, **result)
    module.exit_json(**result)


if __name__ == "__main__":
    main()
