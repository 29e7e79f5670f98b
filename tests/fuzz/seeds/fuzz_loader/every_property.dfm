object Form1: TForm1
  Left = -8
  Top = +$10
  Caption = 'it''s'#13#10'all'#8364
  ClientWidth = 320
  ClientHeight = 200
  BorderStyle = bsDialog
  BorderIcons = [biSystemMenu, biMinimize, biMaximize, biHelp]
  Position = poScreenCenter
  Color = -16777201
  Font.Charset = DEFAULT_CHARSET
  Font.Color = $000000FF
  Font.Height = -11
  Font.Name = 'DejaVu Sans'
  Font.Style = [fsBold, fsItalic, fsUnderline, fsStrikeOut]
  Scaled = True
  PixelsPerInch = 96
  TextHeight = 13
  OldCreateOrder = False
  Visible = False
  object grid: TKivArrayBtn
    Tag = -2147483648
    Left = 4
    Top = 4
    Width = 10
    Height = 10
    Cursor = crHandPoint
    Hint = 'tip'
    HelpType = htContext
    HelpKeyword = 'key'
    HelpContext = 7
    ShowHint = True
    ParentShowHint = False
    Color = clBtnFace
    Enabled = True
    ParentColor = False
    ParentFont = True
    TabOrder = 0
    Visible = True
    Border = 3
    BtnEdge = 2
    BtnHeight = 20
    BtnSpacing = 1
    BtnShape = bs3D
    BtnWidth = 24
    Columns = 8
    Rows = 6
    onBtnChange = mainbtnBtnChange
    onBtnPaint = mainbtnBtnPaint
    OnEnter = Click
    OnLeave = redbtnLeave
  end
  object box: TPaintBox
    Left = 200
    Top = 10
    Width = 50
    Height = 50
    OnPaint = PaintBox1Paint
  end
  object ok: TBitBtn
    Left = 200
    Top = 100
    Width = 75
    Height = 25
    Caption = '&OK'
    Default = True
    Cancel = False
    Kind = bkOK
    ModalResult = mrOk
    OnClick = Click
  end
end
