#!/usr/bin/python
# -*- coding: utf-8 -*-
# Copyright (c) Quenor. All rights reserved.

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r"""
---
module: skarvel_discover
short_description: The KVR-880X recorders and other devices a site PC sees on its LAN
description:
  - Runs C(skarvel-cli discover --json) on the target, which searches every local network for 6
    seconds by UDP broadcast, and returns what answered as the fact C(skarvel_devices), and the
    recorders among them as C(skarvel_recorders).
  - Changes nothing; safe in check mode.
version_added: "1.0.0"
author:
  - Quenor (@quenor)
options:
  cli:
    description: The C(skarvel-cli) program; a name is looked up on the target's C(PATH).
    type: str
    default: skarvel-cli
seealso:
  - module: skarvel.nvr.skarvel_setup
"""

EXAMPLES = r"""
- name: Find the recorders on the site's LAN
  skarvel.nvr.skarvel_discover:

- name: Say how many answered
  ansible.builtin.debug:
    msg: "{{ skarvel_recorders | length }} recorder(s)"
"""

RETURN = r"""
ansible_facts:
  description: What the search found.
  returned: always
  type: complex
  contains:
    skarvel_devices:
      description:
        - Every answer, with C(model), C(address), C(mac), C(httpPort), C(adapter) (the local
          address it came through) and C(unique) (false for the same device seen again through
          another adapter).
      type: list
      elements: dict
    skarvel_recorders:
      description: The KVR-880X recorders among them, each once.
      type: list
      elements: dict
"""

import json
import os

from ansible.module_utils.basic import AnsibleModule

RECORDER_MODEL = "KVR-880X"


def main():
    module = AnsibleModule(
        argument_spec=dict(cli=dict(type="str", default="skarvel-cli")),
        supports_check_mode=True,
    )
    cli = module.params["cli"]
    if os.sep not in cli:
        cli = module.get_bin_path(cli, required=True)
    rc, out, err = module.run_command([cli, "discover", "--json"])
    if rc != 0:
        module.fail_json(msg="skarvel-cli discover failed (exit status %d): %s"
                         % (rc, err.strip()), rc=rc)
    try:
        devices = json.loads(out)
    except ValueError as error:
        module.fail_json(msg="skarvel-cli discover printed no JSON list: %s" % error)
    recorders = [d for d in devices
                 if d.get("unique", True) and d.get("model") == RECORDER_MODEL]
    module.exit_json(changed=False, ansible_facts=dict(skarvel_devices=devices,
                                                       skarvel_recorders=recorders))


if __name__ == "__main__":
    main()
