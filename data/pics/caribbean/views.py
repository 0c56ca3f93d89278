#!/usr/bin/env python3
# The caribbean stud table's geometry: the seats on an arc around the dealer,
# their card slots and chip spots on the table plane, the five views'
# cameras, and what each camera sees of them. Writes caribbean.pic,
# table.svg and clickmap.svg beside it and prints the card-table and view
# numbers of xrs/vq_main.xrs's "Data" chunk; run it by hand after changing
# the geometry, then paste the printed numbers into the script. The
# projection is the card table's (../felt/camera.py).
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', 'felt'))
from camera import icon_place, mul, orbit as turn_about, proj, ring, turn  # noqa: E402

def unproj(cam, sx, sy, fovh=60, fovv=46.826766, w=800, h=600, plane=0.0):
    x,y,z,rx,ry,rz=cam
    m=mul(turn(0,2,ry), mul(turn(1,2,-rx), turn(1,0,-rz)))
    fx=(w/2)/math.tan(math.radians(fovh/2)); fy=(h/2)/math.tan(math.radians(fovv/2))
    c=[(sx-w/2)/fx, -(sy-h/2)/fy, 1.0]
    d=[sum(m[i][j]*c[j] for j in range(3)) for i in range(3)]
    t=(plane-y)/d[1]
    return (x+t*d[0], z+t*d[2])
def orbit(base, deg):
    # turn the camera about the vertical through the table's centre (0, 0, 2.5)
    return turn_about(base, deg, 2.5)
BASE=(0,7.4,-4.6,58.5,0,0)
ZC=9.2; R=8.0
ANG=[-112,-101,-90,-79,-68]
def seat(s):
    t=math.radians(ANG[s]); P=(R*math.cos(t), ZC+R*math.sin(t)); rz=ANG[s]+90
    a=math.radians(rz); r=(math.cos(a), math.sin(a)); u=(-math.sin(a), math.cos(a))
    return P,rz,r,u
def at(P,r,u,fr,fu): return (P[0]+fr*r[0]+fu*u[0], P[1]+fr*r[1]+fu*u[1])
def cams():
    out=[]
    for v in range(5):
        out.append(orbit(BASE,(2-v)*3.0))
    return out

SPOTS=[(-0.4,-1.25),(0.4,-1.25),(-0.4,-1.72),(0.4,-1.72)]
JP=(0.0,-0.8)
ICON=(0,-2.35)
# The discard tray left of the dealer's cards: its middle on the table, the
# half sizes of its floor (a card is 0.8 x 1.11), its walls' thickness and
# height. Gathered cards land in it face down, a little above its floor.
TRAY=(-3.0,3.6); TRAYA=0.48; TRAYB=0.64; TRAYT=0.07; TRAYH=0.12
DISCARD=[TRAY[0],0.05,TRAY[1],90.0,0.0,0.0]
def tray_rect(half_x, half_z, y):
    # far left, far right, near right, near left
    x,z=TRAY
    return [(x-half_x,y,z+half_z),(x+half_x,y,z+half_z),(x+half_x,y,z-half_z),(x-half_x,y,z-half_z)]
def tray_faces(cam):
    """The tray's faces in the view, as screen polygons: its shadow, the
    outer front and right faces, the rim's outline, the opening at the rim
    and the floor."""
    P=lambda pts:[proj(cam,p) for p in pts]
    A=TRAYA+TRAYT; B=TRAYB+TRAYT
    low=tray_rect(A,B,0.0); top=tray_rect(A,B,TRAYH)
    shadow=[(x+0.06,0.0,z-0.05) for (x,_,z) in low]
    return {
        'SHADOW':P(shadow),
        'FRONT':P([low[3],low[2],top[2],top[3]]),
        'RIGHT':P([low[2],low[1],top[1],top[2]]),
        'RIM':P(top),
        'HOLE':P(tray_rect(TRAYA,TRAYB,TRAYH)),
        'FLOOR':P(tray_rect(TRAYA,TRAYB,0.0)),
    }
def tray_box(cam):
    """The screen rectangle the tray's faces fill, whole pixels."""
    pts=[p for k,v in tray_faces(cam).items() if k!='SHADOW' for p in v]
    return (math.floor(min(p[0] for p in pts)), math.floor(min(p[1] for p in pts)),
            math.ceil(max(p[0] for p in pts)), math.ceil(max(p[1] for p in pts)))
def tray_cell():
    """The mask sheet's cell: every view's tray with a pixel of key around."""
    boxes=[tray_box(c) for c in cams()]
    return max(b[2]-b[0] for b in boxes)+3, max(b[3]-b[1] for b in boxes)+3
def tray_params(cam, dx=0.0, dy=0.0, names=None):
    def g(x): return '%.1f'%x
    out=[]
    for name,pts in tray_faces(cam).items():
        if names and name not in names:
            continue
        out.append('"%s=%s"'%(name,' '.join('%s %s %s'%('M' if i==0 else 'L',g(x-dx),g(y-dy)) for i,(x,y) in enumerate(pts))+' Z'))
    return out

def numbers():
    def f(x): 
        s=('%.4f'%x).rstrip('0').rstrip('.')
        return '0' if s in ('-0','') else s
    def lst(v): return ', '.join(f(x) if isinstance(x,float) else str(x) for x in v)
    C=cams()
    out=[]
    STEP=0.22
    deckpos=[];deckoff=[];rot=[];chip=[];arrowc=[];arrowr=[]
    for s in range(5):
        P,rz,r,u=seat(s)
        deckpos+= [P[0]-2*STEP*r[0], P[1]-2*STEP*r[1]]
        deckoff+= [STEP*r[0], STEP*r[1]]
        rot.append(float(rz))
        for fr,fu in SPOTS:
            chip+=list(at(P,r,u,fr,fu))
        a=at(P,r,u,0,0.9); b=at(P,r,u,0,0.6)
        arrowc+=[a[0],a[1],b[0],b[1]]
        arrowr+=[-90.0,0.0,float(rz)]
    deckpos+=[-1.9,4.3]; deckoff+=[0.95,0.0]; rot.append(0.0)
    icons=[];bubbles=[];jpb=[];dealer=[]
    for v in range(5):
        cam=C[v]
        for s in range(5):
            P,rz,r,u=seat(s)
            x,y=icon_place(cam,at(P,r,u,*ICON))
            icons+=[x,y]; bubbles+=[x+34,y-12]
            j=at(P,r,u,*JP); jx,jy=proj(cam,(j[0],0,j[1])); jpb+=[round(jx)-18,round(jy)-10]
        dx,dy=proj(cam,(0,0,3.0)); dealer+=[round(dx),round(dy)]
    L=[]
    A=L.append
    A('    MAXCARDSINPOCKET = 5'); A('    NUMPOCKETS = 6'); A('    TABLEY = 0.0')
    A('    CARDWIDTH = 72'); A('    CARDHEIGHT = 100'); A('    CARDX = 0.8'); A('    CARDY = 1.11')
    org=[2.9,0.3,5.2,80.0,0.0,10.0]; dis=DISCARD
    for n,v in zip(['X','Y','Z','ROTX','ROTY','ROTZ'],org): A('    CARDHOUSE%s = %s'%(n,f(v)))
    for n,v in zip(['X','Y','Z','ROTX','ROTY','ROTZ'],org): A('    DEALORG%s = %s'%(n,f(v)))
    for n,v in zip(['XPOS','YPOS','ZPOS','ROTX','ROTY','ROTZ'],dis): A('    DISCARD%s = %s'%(n,f(v)))
    A('    JPBETPOS = '+lst(jpb)); A('    JPBETSIZE = 36, 20')
    A('    DECKPOS = '+lst(deckpos)); A('    DECKROTZ = '+lst(rot)); A('    DECKOFFSET = '+lst(deckoff))
    A('    DECKSPEED = 12, 12, 12, 12, 12, 12'); A('    CLEARSPEEDSMALL = 5'); A('    CLEARSPEEDBIG = 14'); A('    TABLEYSTRENGTH = 0.6'); A('    DECK5TURNSPEED = 10')
    for v in range(5):
        for i,n in enumerate('XYZ'): A('    CAMERA%s%d = %s'%(n,v,f(C[v][i])))
    for v in range(5):
        for i,n in enumerate('XYZ'): A('    CAMERAROT%s%d = %s'%(n,v,f(C[v][3+i])))
    A('    LIGHTPOS = -3.5, 9.0, 1.5, -0.1'); A('    HFOV = 60.0'); A('    VFOV = 46.826766')
    A('    CHIP3DCOORDS = '+lst(chip)); A('    NUM_CLEARAREAS = 1'); A('    CLEAR_COORDS = 0, 0, 800, 464')
    A('    CHIPXSIZE = 30'); A('    CHIPYSIZE = 13'); A('    DEALER_COORDS = '+lst(dealer)); A('    PANEL_ANIMFRAMES = 8')
    A('    ARROWCOORDS = '+lst(arrowc)); A('    ARROWROT = '+lst(arrowr)); A('    ARROWXSIZE = 0.25'); A('    ARROWYSIZE = 0.35'); A('    SHADOWOFFSET = 0.02')
    A('    PLAYERICON_COORDS = '+lst(icons)); A('    THINKBUBBLE_COORDS = '+lst(bubbles))
    A('    TAG_OFFSET = -2, -2'); A('    NAMETAG_OFFSET = -38, 46'); A('    CASHTAG_OFFSET = -38, 62'); A('    BETREMOVE_OFFSET = 20, 20')
    A('    TIMEOUTMETER_POS = '+lst([310,118]*5))
    W,H=tray_cell(); mask=[]
    for v in range(5):
        b=tray_box(C[v]); mask+=[0,v*H,b[0]-1,b[1]-1,W,H]
    A('    DiscardMaskPos = '+lst(mask))
    return L

def pictures():
    C=cams()
    def g(x): return '%.1f'%x
    out=['; The caribbean stud cloth seen from each of the five views (the camera',
    '; numbers of xrs/vq_main.xrs, views 0-4) and its click maps: the ante',
    '; circle, the call box and the jackpot slot of every seat where that view\'s',
    '; camera sees them. The click maps are 8-bit maps at half size whose index',
    '; (the red value) is 1-5 for the antes and 6-10 for the jackpot slots of',
    '; seats 0-4. Written by views.py from the views\' cameras.','']
    for v in range(5):
        cam=C[v]
        params=[]; mparams=[]
        arc=[]
        for k in range(41):
            t=math.radians(-114+k*48/40.0)
            p=(ZC+0*0, 0)
            x=R*1.0*math.cos(t); z=ZC+R*math.sin(t)
            # the line between the seats' cards and the dealer
            x2=(R-0.9)*math.cos(t); z2=ZC+(R-0.9)*math.sin(t)
            sx,sy=proj(cam,(x2,0,z2)); arc.append('%s %s %s'%('M' if k==0 else 'L',g(sx),g(sy)))
        params.append('"ARC=%s"'%' '.join(arc))
        for s in range(5):
            P,rz,r,u=seat(s)
            a=ring(cam,at(P,r,u,*SPOTS[0]),r,u,0.36,0.36)
            c=ring(cam,at(P,r,u,*SPOTS[1]),r,u,0.26,0.26)
            j=ring(cam,at(P,r,u,*JP),r,u,0.26,0.13)
            for name,e in (('A',a),('C',c),('J',j)):
                for key,val in zip(('X','Y','RX','RY','R'),e):
                    params.append('"%s%d%s=%s"'%(name,s,key,g(val)))
                    mparams.append('"%s%d%s=%s"'%(name,s,key,g(val/2 if key!='R' else val)))
        out.append('{ = pics/caribbean/table%d.jpg'%v)
        out.append('    Size = 800, 600'); out.append('    Quality = 92')
        out.append('    Felt = 0, 0, 800, 600, 20, 112, 62, 7, 0.55')
        out.append('    Svg = table.svg, 0, 0, 800, 600, '+', '.join(params))
        out.append('    Svg = tray.svg, 0, 0, 800, 600, '+', '.join(tray_params(cam)))
        out.append('}'); out.append('')
        out.append('{ = pics/caribbean/clickmap%d.bmp'%v)
        out.append('    Size = 400, 300'); out.append('    Format = map8')
        out.append('    Svg = clickmap.svg, 0, 0, 400, 300, '+', '.join(p for p in mparams if p[1] in 'AJ'))
        out.append('}'); out.append('')
    # The jackpot coin-slot sheet: cells of JPBETSIZE, column 3s+k for seat s
    # and row v for the view; k 0 the slot as the cloth shows it (all key),
    # k 1 the slot lit with a coin in it, k 2 a coin standing in the slot.
    out.append('; The jackpot coin slots: a 36 x 20 cell for each seat (three columns')
    out.append('; each: the slot as printed, lit with its coin, a coin waiting in it)')
    out.append('; and view (rows), drawn over the cloth at the seat\'s JPBETPOS.')
    out.append('{ = pics/caribbean/coinslots.bmp')
    out.append('    Size = 540, 100'); out.append('    Key = 0, 255, 0'); out.append('    Matte = 20, 112, 62')
    out.append('    Cells = 36, 20')
    for v in range(5):
        cam=C[v]
        for s in range(5):
            P,rz,r,u=seat(s)
            jp=at(P,r,u,*JP); jx,jy=proj(cam,(jp[0],0,jp[1]))
            cx,cy,rx,ry,ang=ring(cam,jp,r,u,0.26,0.13)
            for k in range(3):
                out.append('    Svg = coinslot.svg, %d, %d, 36, 20, "CX=%s", "CY=%s", "RX=%s", "RY=%s", "R=%s", "LIT=%d", "COIN=%d"'
                    %((3*s+k)*36, v*20, g(cx-(round(jx)-18)), g(cy-(round(jy)-10)), g(rx), g(ry), g(ang), 1 if k==1 else 0, 1 if k==2 else 0))
    out.append('}'); out.append('')
    # The discard mask: the tray's walls and rim without its opening, one
    # cell a view (rows), drawn over the cards that lie in the tray.
    W,H=tray_cell()
    out.append('; The discard tray\'s walls and rim as each view sees them (rows 0-4),')
    out.append('; drawn over the cards in the tray at the view\'s DiscardMaskPos.')
    out.append('{ = pics/caribbean/discardmask.bmp')
    out.append('    Size = %d, %d'%(W,5*H)); out.append('    Key = 0, 255, 0'); out.append('    Matte = 107, 66, 38')
    out.append('    Cells = %d, %d'%(W,H))
    for v in range(5):
        b=tray_box(C[v])
        out.append('    Svg = traymask.svg, 0, %d, %d, %d, '%(v*H,W,H)+', '.join(tray_params(C[v],b[0]-1,b[1]-1,('FRONT','RIGHT','RIM','HOLE'))))
    out.append('}'); out.append('')
    open(os.path.join(HERE, 'caribbean.pic'), 'w').write('\n'.join(out))
    # svg templates
    t=['<svg xmlns="http://www.w3.org/2000/svg" width="800" height="600" viewBox="0 0 800 600">',
    '  <!-- The caribbean stud cloth of one view: the gold line in front of the',
    '       seats, and for each seat its ante circle, its call box and its',
    '       jackpot coin slot, where the view\'s camera sees them. -->',
    '  <path d="{{ARC}}" fill="none" stroke="#d9b45a" stroke-width="2" stroke-opacity="0.75"/>']
    m=['<svg xmlns="http://www.w3.org/2000/svg" width="400" height="300" viewBox="0 0 400 300" shape-rendering="crispEdges">',
    '  <!-- The bet areas of one view at half size: red 1 to 5 the antes, 6 to',
    '       10 the jackpot slots of seats 0 to 4 (an 8-bit map whose index is',
    '       the red value). -->',
    '  <rect x="0" y="0" width="400" height="300" fill="rgb(0,0,0)"/>']
    for s in range(5):
        t.append('  <g transform="translate({{A%dX}} {{A%dY}}) rotate({{A%dR}})">'%(s,s,s))
        t.append('    <ellipse rx="{{A%dRX}}" ry="{{A%dRY}}" fill="#0b3a22" fill-opacity="0.35" stroke="#d9b45a" stroke-width="2.2"/>'%(s,s))
        t.append('    <text y="4" text-anchor="middle" font-family="DejaVu Serif" font-size="11" letter-spacing="1" fill="#e2c275" fill-opacity="0.8">ANTE</text>')
        t.append('  </g>')
        t.append('  <g transform="translate({{C%dX}} {{C%dY}}) rotate({{C%dR}})">'%(s,s,s))
        t.append('    <ellipse rx="{{C%dRX}}" ry="{{C%dRY}}" fill="none" stroke="#d9b45a" stroke-width="1.2" stroke-dasharray="4 3" stroke-opacity="0.8"/>'%(s,s))
        t.append('    <text y="3" text-anchor="middle" font-family="DejaVu Sans" font-size="8" fill="#e2c275" fill-opacity="0.7">CALL</text>')
        t.append('  </g>')
        t.append('  <g transform="translate({{J%dX}} {{J%dY}}) rotate({{J%dR}})">'%(s,s,s))
        t.append('    <ellipse rx="{{J%dRX}}" ry="{{J%dRY}}" fill="#5a3a10" stroke="#f0cf78" stroke-width="1.6"/>'%(s,s))
        t.append('    <rect x="-6" y="-1.2" width="12" height="2.4" rx="1" fill="#1a0e04"/>')
        t.append('  </g>')
        m.append('  <ellipse cx="{{A%dX}}" cy="{{A%dY}}" rx="{{A%dRX}}" ry="{{A%dRY}}" transform="rotate({{A%dR}} {{A%dX}} {{A%dY}})" fill="rgb(%d,0,0)"/>'%(s,s,s,s,s,s,s,s+1))
        m.append('  <ellipse cx="{{J%dX}}" cy="{{J%dY}}" rx="{{J%dRX}}" ry="{{J%dRY}}" transform="rotate({{J%dR}} {{J%dX}} {{J%dY}})" fill="rgb(%d,0,0)"/>'%(s,s,s,s,s,s,s,s+6))
    t.append('</svg>'); m.append('</svg>')
    open(os.path.join(HERE, 'table.svg'), 'w').write('\n'.join(t)+'\n')
    open(os.path.join(HERE, 'clickmap.svg'), 'w').write('\n'.join(m)+'\n')
    faces=['  <path d="{{FRONT}}" fill="#4a2c18" stroke="#2a180c" stroke-width="0.6" stroke-linejoin="round"/>',
    '  <path d="{{RIGHT}}" fill="#3a2212" stroke="#2a180c" stroke-width="0.6" stroke-linejoin="round"/>']
    tr=['<svg xmlns="http://www.w3.org/2000/svg" width="800" height="600" viewBox="0 0 800 600">',
    '  <!-- The discard tray left of the dealer where one view sees it: a',
    '       wooden box with a gold rim, its felt floor and inner walls seen',
    '       through its opening. -->',
    '  <defs><clipPath id="hole"><path d="{{HOLE}}"/></clipPath></defs>',
    '  <path d="{{SHADOW}}" fill="#000" fill-opacity="0.28"/>']+faces+[
    '  <path d="{{RIM}}" fill="#6b4226" stroke="#d9b45a" stroke-width="1" stroke-linejoin="round"/>',
    '  <path d="{{HOLE}}" fill="#2c1a0e"/>',
    '  <path d="{{FLOOR}}" fill="#0d4a2a" clip-path="url(#hole)"/>',
    '</svg>']
    W,H=tray_cell()
    mk=['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'%(W,H,W,H),
    '  <!-- The discard tray\'s walls and rim without its opening, in the',
    '       places of tray.svg moved to the mask\'s cell. -->']+faces+[
    '  <path d="{{RIM}} {{HOLE}}" fill="#6b4226" fill-rule="evenodd"/>',
    '  <path d="{{RIM}}" fill="none" stroke="#d9b45a" stroke-width="1" stroke-linejoin="round"/>',
    '</svg>']
    open(os.path.join(HERE, 'tray.svg'), 'w').write('\n'.join(tr)+'\n')
    open(os.path.join(HERE, 'traymask.svg'), 'w').write('\n'.join(mk)+'\n')

if __name__ == '__main__':
    pictures()
    print('\n'.join(numbers()))
