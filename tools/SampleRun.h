// What a run would have gathered by the last pages (recorder, cloud account, three added
// cameras), so that pages 13 and 14 show as in use when drawn on their own: for the screenshot
// tool and the page benchmark. Nothing here reaches the network.
#pragma once

class CInterDialog;

void FillSampleRun(CInterDialog& host);
