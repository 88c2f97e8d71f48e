Begin Form InstallForm
   Caption     = "ZYR Setup"
   BorderStyle = 3
   ControlBox  = False
   MaxButton   = False
   MinButton   = False
   Width       = 6255
   Height      = 3165
   Begin Label SourceLabel
      BackColor = &H8000000F&
      Caption = "Source:"
      Left    = 300
      Top     = 240
      Width   = 5500
      Height  = 225
   End
   Begin Label SourcePath
      BackColor = &H8000000F&
      Left   = 300
      Top    = 480
      Width  = 5500
      Height = 225
   End
   Begin Label DestinationLabel
      BackColor = &H8000000F&
      Caption = "Destination:"
      Left    = 300
      Top     = 840
      Width   = 5500
      Height  = 225
   End
   Begin Label DestinationPath
      BackColor = &H8000000F&
      Left   = 300
      Top    = 1080
      Width  = 5500
      Height = 225
   End
   Begin SetupGauge Gauge
      Left   = 300
      Top    = 1500
      Width  = 5500
      Height = 375
      Min    = 0
      Max    = 100
      Value  = 0
   End
   Begin CommandButton StartButton
      Caption = "Start Installation"
      Default = True
      Left    = 2650
      Top     = 2160
      Width   = 1800
      Height  = 345
   End
   Begin CommandButton ExitButton
      Caption = "&Exit Setup"
      Cancel  = True
      Left    = 4550
      Top     = 2160
      Width   = 1250
      Height  = 345
   End
   ' Last: the panel lies under the other controls.
   Begin SSPanel Panel
      Left        = 0
      Top         = 0
      Width       = 6255
      Height      = 2745
      BevelWidth  = 2
      BorderWidth = 3
      BevelInner  = 1
   End
End
