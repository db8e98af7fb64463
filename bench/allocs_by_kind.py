#!/usr/bin/env python3
# Steady allocations of a windowed replay by scene and by kind of call site, per steady frame:
#   DISPLAY=... build/debug/bench/bench_window_replay --games 1 --fast --trace-allocs --csv frames.csv 2> stacks.txt
#   python3 bench/allocs_by_kind.py stacks.txt build/debug/bench/bench_window_replay frames.csv
# A stack belongs to the first kind that one of its frames names, innermost first (the art library, the GL
# driver and a scene load anywhere in it); stacks of frames that load a scene are left out. Addresses the
# trace could not name are named with addr2line. Steady frames: those a second or more into a visit
# (frame 60 on, at the recording's 60 frames a second).
import sys, re, collections, subprocess, csv
stackfile, binary, csvfile = sys.argv[1:4]
stacks = []; cur = None
for line in open(stackfile):
    m = re.match(r'^(\S+): (\d+) allocations, (\d+) bytes, from:', line)
    if m: cur = [m.group(1), int(m.group(2)), []]; stacks.append(cur)
    elif cur and line.startswith('    '): cur[2].append(line.strip())
offs = sorted({m.group(1) for s in stacks for f in s[2] for m in [re.search(r'[\w/.]+\((\+0x[0-9a-f]+)\)', f)] if m})
out = subprocess.run(['addr2line', '-f', '-C', '-e', binary] + [o[1:] for o in offs], capture_output=True, text=True).stdout.split('\n') if offs else []
names = {o: out[2*i] for i, o in enumerate(offs)}
def name(f):
    m = re.search(r'[\w/.]+\((\+0x[0-9a-f]+)\)', f)
    return names.get(m.group(1), f) if m else f
frames = collections.Counter()
for r in csv.DictReader(open(csvfile)):
    if int(r['visit_frame']) >= 60: frames[r['scene']] += 1
CATS = [
 ('load', r'previewScene|prefetchScene|replaceScene|loadSceneNow|onSceneLoaded|scenes::build|withGate'),
 ('GL driver', r'swrast|^llvm::'),
 ('art library', r'ArtLibrary'),
 ('text runs', r'TextRenderer::(get|font|measure)'),
 ('ad overlay (presses, layout)', r'fitLabels|adOverlay|installAppLayers|SimAdNetworks::showing|AdRuntime::(fullScreenShowing|afterFrame|items)|ShowingAd::operator=|Sim\w*::showing|putShown|AdRuntime::attach'),
 ('ad SDK simulation and ad scripts', r'platform::adnet|Net1Inbox|AdsManager|VelqorAds|Velqor_Rewarded'),
 ('engine walks, calls, routines', r'World::activationChanged|World::markDestroyed|getAll<|Behaviour::call|StartCoroutine|RoutineScheduler|Behaviour::has|Animator::step|TweenManager|Physics::step|Engine::callOn|UIButton::tap'),
 ('drawing lists', r'SceneRenderer::(draw|prepare)|collectSprites|collectUi|addPicture'),
]
SCRIPT = r'^(?!eng::|std::|app::|platform::|scenes::|__gnu|llvm::|bench::|void std|operator)(void )?[A-Za-z_]\w*::[~\w]+'
def cat(fr):
    if any(re.search(CATS[0][1], f) for f in fr): return 'load'
    if any(re.search(CATS[1][1], f) for f in fr): return 'GL driver'
    if any(re.search(CATS[2][1], f) for f in fr): return 'art library'
    for f in fr:  # innermost first: the first frame that says whose the allocation is
        for c, rx in CATS[3:]:
            if re.search(rx, f): return c
        if re.search(SCRIPT, f): return 'scene scripts (components added, reparenting)'
    return 'scene scripts (components added, reparenting)'
tab = collections.defaultdict(collections.Counter)
for scene, n, fr in stacks:
    fr = [name(f) for f in fr]
    c = cat(fr)
    if c == 'load': continue
    tab[scene][c] += n
order = ['LoadingScene','0MainScene','1CounterScene','2shopping','3cashRgister','4cuttingClothes','5pressingScene','6cuttingDress','7stichingDress','8button','LastScene']
cats = [c for c, _ in CATS[1:] if c != 'art library'] + ['scene scripts (components added, reparenting)']
print('| scene | steady frames | all | art library | not art | ' + ' | '.join(cats) + ' |')
print('|---' * (5 + len(cats)) + '|')
for s in order:
    nf = frames.get(s, 0)
    if not nf: continue
    t = sum(tab[s].values())
    art = tab[s]['art library']
    print(f'| {s} | {nf} | {t/nf:.3f} | {art/nf:.3f} | {(t-art)/nf:.3f} | ' + ' | '.join(f'{tab[s][c]/nf:.3f}' if tab[s][c] else '0' for c in cats) + ' |')
